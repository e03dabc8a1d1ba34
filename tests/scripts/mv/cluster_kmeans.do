* kmeans and kmedians around the seeds held in the last k observations
input x
1
2
10
11
1
10
end
_cluster x if _n<=4, L2 kmeans(2) generate(g) means
list, noobs
* one pass only: the first assignment and one centre update
replace x = 1 in 5
replace x = 10 in 6
_cluster x if _n<=4, L1 kmeans(2) generate(g1) means iterate(1)
list, noobs
drop g g1
* medians of an odd and an even group
drop _all
input x
1
2
10
1
2
10
20
0
100
end
_cluster x if _n<=7, L2 kmeans(2) generate(g) medians
list, noobs
drop _all
input x
1
2
10
20
0
end
_cluster x if _n<=4, L2 kmeans(1) generate(g4) medians
display x[5]
_cluster x if _n<=3, L2 kmeans(1) generate(g3) medians
display x[5]
list, noobs
* two identical seeds: the empty group takes the farthest member of another
drop _all
input x y
0 0
1 0
5 0
6 0
3 3
3 3
end
_cluster x y if _n<=4, L2 kmeans(2) generate(g) means
list, noobs
* binary data: the centres hold proportions (means) or 0, .5 and 1 (medians)
drop _all
input a b c
1 0 1
1 1 1
0 1 0
0 0 0
1 1 1
0 0 0
end
_cluster a b c if _n<=4, Jaccard kmeans(2) generate(g) means
list, noobs
* errors
drop _all
input x
1
1
1
5
6
end
_cluster x if _n<=3, L2 kmeans(2) generate(g) means
_cluster x, L2 kmeans(2) generate(g) means
_cluster x if _n<=1, L2 kmeans(2) generate(g) means
_cluster x if _n<=3, L2 kmeans(2) means
_cluster x if _n<=3, L2 kmeans(2) generate(g) means medians
_cluster x if _n<=3, L2 kmeans(2) generate(g)
_cluster x if _n<=3, L2 kmeans(2) generate(g) means iterate(0)
_cluster x if _n<=3, L2 kmeans(2) generate(g) means single
_cluster x if _n<=3, L2 kmeans(-2) generate(g) means
replace x = . in 5
_cluster x if _n<=3, L2 kmeans(2) generate(g) means
describe, short
