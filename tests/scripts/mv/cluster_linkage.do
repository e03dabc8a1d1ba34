* hierarchical linkage: identifier, dendrogram order, merge heights and reversal steps
input x y
0 0
3 4
1 1
6 8
end
_cluster x y, L2 complete idvar(id) ordvar(o) hgtvar(h) phtvar(p)
list id o h p, noobs
drop id o h p
_cluster x y, L2 single forcelinkclus idvar(id) ordvar(o) hgtvar(h) phtvar(p)
list id o h p, noobs
drop id o h p
* kmeans(0) is no method: complete linkage runs
_cluster x y, L2 kmeans(0) complete idvar(id) ordvar(o) hgtvar(h) phtvar(p)
list id o h p, noobs
drop id o h p
* a similarity measure gives its heights as similarities
_cluster x y, matching average idvar(id) ordvar(o) hgtvar(h) phtvar(p)
list id o h p, noobs
drop id o h p
* observations outside if and in get no identifier
_cluster x y if _n != 2, L1 waverage idvar(id) ordvar(o) hgtvar(h) phtvar(p)
list id o h p, noobs
drop id o h p
_cluster x y in 1, L1 wards idvar(id) ordvar(o) hgtvar(h) phtvar(p)
list id o h p, noobs
drop id o h p
* the sums of the heights of twelve points, every method
drop _all
set obs 12
generate double x = sin(_n)
generate double y = cos(3*_n)
foreach m in average complete wards waverage centroid median {
    _cluster x y, L2 `m' idvar(i) ordvar(o) hgtvar(h) phtvar(p)
    summarize h, meanonly
    display "`m'" _col(12) %12.8f r(sum)
    drop i o h p
}
* centroid linkage with a reversal numbers its merges in phtvar
_cluster x y, L2 centroid idvar(i) ordvar(o) hgtvar(h) phtvar(p)
list i o h p, noobs
drop i o h p
* a dissimilarity matrix: ties go to the first pair met
drop _all
set obs 3
matrix D = (0,5,1 \ 5,0,4 \ 1,4,0)
_clustermat, dmatrix(D) single idvar(id) ordvar(o) hgtvar(h) phtvar(p)
list, noobs
drop _all
set obs 3
matrix T = (0,1,1 \ 1,0,2 \ 1,2,0)
_clustermat, dmatrix(T) complete idvar(id) ordvar(o) hgtvar(h) phtvar(p)
list, noobs
drop _all
set obs 3
matrix E = (0,1,5 \ 1,0,4 \ 5,4,0 \ 9,9,9)
_clustermat, dmatrix(E) average idvar(id) ordvar(o) hgtvar(h) phtvar(p)
list, noobs
* errors
matrix F = (0,1 \ 1,0)
_clustermat, dmatrix(F) average idvar(i) ordvar(o2) hgtvar(h2) phtvar(p2)
matrix M = (0,1,. \ 1,0,4 \ .,4,0)
_clustermat, dmatrix(M) average idvar(i) ordvar(o2) hgtvar(h2) phtvar(p2)
_clustermat, dmatrix(nosuch) average idvar(i) ordvar(o2) hgtvar(h2) phtvar(p2)
_clustermat, dmatrix(D)
_clustermat id, dmatrix(D) single
_clustermat, single idvar(i) ordvar(o2) hgtvar(h2) phtvar(p2)
drop _all
set obs 4
generate x = _n
generate y = _n^2
_cluster x y, L2 single idvar(i) ordvar(o) hgtvar(h) phtvar(p)
_cluster x y, L2 complete idvar(i) ordvar(o) hgtvar(h)
_cluster x y, L2 complete idvar(i) ordvar(o) hgtvar(h) phtvar(p) forcelinkclus
_cluster x y, L2 complete average idvar(i) ordvar(o) hgtvar(h) phtvar(p)
_cluster x y if x > 9, L2 complete idvar(i) ordvar(o) hgtvar(h) phtvar(p)
_cluster x, Jaccard complete idvar(i) ordvar(o) hgtvar(h) phtvar(p)
_cluster x y, L2 complete idvar(x) ordvar(o) hgtvar(h) phtvar(p)
describe, short
drop _all
_dsasys Nmax 16400
set obs 16385
generate x = _n
generate y = 0
_cluster x y, L2 complete idvar(i) ordvar(o) hgtvar(h) phtvar(p)
describe, short
