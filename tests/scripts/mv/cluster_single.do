* single linkage of 0, 10, 11: pointers, heights and the dendrogram order
input v
0
10
11
end
_cluster v, single L1 idvar(id) ordvar(o) hgtvar(h) pivar(p) lamvar(l)
list
drop id o h p l
* one object
_cluster v in 1, single L1 idvar(id) ordvar(o) hgtvar(h) pivar(p) lamvar(l)
list
drop id o h p l
* each option is required; nothing is created without them
_cluster v, single L1 idvar(id) ordvar(o) hgtvar(h) pivar(p)
_cluster v, single L1 ordvar(o) hgtvar(h) pivar(p) lamvar(l)
_cluster v, single L1 idvar(id) ordvar(o) hgtvar(h) pivar(p) lamvar(l) bogus
_cluster v, single L1 idvar(v) ordvar(o) hgtvar(h) pivar(p) lamvar(l)
describe, short
* observations left out by if, in or a missing value are no objects
replace v = 5 in 1
replace v = . in 2
replace v = 12 in 3
_cluster v, single L2 idvar(id) ordvar(o) hgtvar(h) pivar(p) lamvar(l)
list
drop id o h p l
_cluster v if v > 100, single L2 idvar(id) ordvar(o) hgtvar(h) pivar(p) lamvar(l)
_cluster v in 5, single L2 idvar(id) ordvar(o) hgtvar(h) pivar(p) lamvar(l)
describe, short
* ties: the object with the higher number joins first
drop _all
input v
0
1
2
3
end
_cluster v, single L1 idvar(id) ordvar(o) hgtvar(h) pivar(p) lamvar(l)
list
drop _all
* L2 and the powers: heights in the measure's own units
input x y
0 0
3 4
end
_cluster x y, single L2 idvar(id) ordvar(o) hgtvar(h) pivar(p) lamvar(l)
list
drop id o h p l
_cluster x y, single L(3) idvar(id) ordvar(o) hgtvar(h) pivar(p) lamvar(l)
display l[1] " " 91^(1/3)
drop id o h p l
_cluster x y, single Lpower(3) idvar(id) ordvar(o) hgtvar(h) pivar(p) lamvar(l)
display l[1]
drop id o h p l
_cluster x y, single L(.5) idvar(id) ordvar(o) hgtvar(h) pivar(p) lamvar(l)
* similarities report heights as similarities
drop _all
input a b c d
1 1 0 0
1 0 1 0
0 0 0 0
0 0 0 0
end
foreach m in Jaccard Kulczynski Hamann matching {
    _cluster a b c d in 1/2, single `m' idvar(id) ordvar(o) hgtvar(h) pivar(p) lamvar(l)
    display "`m' " l[1] " " h[1]
    drop id o h p l
}
_cluster a b c d in 3/4, single Jaccard idvar(id) ordvar(o) hgtvar(h) pivar(p) lamvar(l)
display l[3] " " h[3]
drop _all
input u v w
3 3 3
5 5 5
1 2 4
end
_cluster u v w in 1/2, single correlation idvar(id) ordvar(o) hgtvar(h) pivar(p) lamvar(l)
display l[1]
drop id o h p l
_cluster u v w in 2/3, single correlation idvar(id) ordvar(o) hgtvar(h) pivar(p) lamvar(l)
display l[2]
* Gower keeps missing values
drop _all
input b c
1 3
0 8
0 13
end
_cluster b c, single Gower idvar(id) ordvar(o) hgtvar(h) pivar(p) lamvar(l)
list
drop _all
* the same hierarchy as the general linkage with forcelinkclus
set obs 40
generate x = mod(_n * 37, 101) / 7
generate y = mod(_n * 53, 97) / 5
_cluster x y, single L2 idvar(id) ordvar(o) hgtvar(h) pivar(p) lamvar(l)
_cluster x y, single forcelinkclus L2 idvar(id2) ordvar(o2) hgtvar(h2) phtvar(ph2)
quietly summarize h
scalar s1 = r(sum)
scalar m1 = r(max)
quietly summarize h2
display reldif(s1, r(sum)) < 1e-12 & reldif(m1, r(max)) < 1e-12
count if h < .
