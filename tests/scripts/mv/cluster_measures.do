* _cluster computemeasures: the measure between each selected observation and one comparison observation
input x y
0 0
3 4
1 1
6 8
end
_cluster x y, L2 computemeasures compare(1) generate(d)
_cluster x y, Linfinity computemeasures compare(1) generate(dinf)
_cluster x y, Canberra computemeasures compare(2) generate(dcan)
* L(1) is the absolute-value distance, L(3) the general Minkowski one
_cluster x y if _n > 1, L(1) computemeasures compare(1) generate(d1)
_cluster x y, L(3) computemeasures compare(1) generate(d3)
_cluster x y, correlation computemeasures compare(4) generate(r)
_cluster x y, angle computemeasures compare(4) generate(a)
list, noobs
* binary coefficients: indicators, then proportions on both sides
drop _all
input b1 b2 b3 b4
1 0 1 0
1 0 1 0
0 1 0 1
0 0 0 0
end
foreach m in matching Jaccard Russell Hamann Dice antiDice Rogers Sneath Ochiai Yule Anderberg Kulczynski Gower2 Pearson Gower {
    _cluster b1-b4, `m' computemeasures compare(1) generate(s_`m')
}
list s_matching-s_Dice, noobs
list s_antiDice-s_Yule, noobs
list s_Anderberg-s_Gower, noobs
drop s_*
generate double p1 = .5
generate double p2 = .5
_cluster p1 p2, matching computemeasures compare(1) generate(m) propvars propcompares
list m, noobs
* errors: nothing is created on any of them
_cluster b1-b4, L2
_cluster b1-b4
_cluster b1-b4, L2 Jaccard computemeasures compare(1) generate(e)
_cluster b1, Jaccard computemeasures compare(1) generate(e)
_cluster b1-b4, L1 computemeasures generate(e)
_cluster b1-b4, L1 computemeasures compare(1)
_cluster b1-b4, L1 computemeasures compare(5) generate(e)
_cluster b1-b4, L1 computemeasures compare(-1) generate(e)
_cluster b1-b4, L(0) computemeasures compare(1) generate(e)
_cluster b1-b4, L(.5) computemeasures compare(1) generate(e)
replace b1 = 3 in 2
_cluster b1-b4, Jaccard computemeasures compare(1) generate(e) propvars
_cluster b1-b4, Jaccard computemeasures compare(2) generate(e) propcompares
_cluster b1-b4, L2 computemeasures compare(1) generate(e) complete
_cluster b1-b4, L2 computemeasures compare(1) generate(b1)
_cluster b1-b4 [fw=b2], L2 computemeasures compare(1) generate(e)
describe, short
