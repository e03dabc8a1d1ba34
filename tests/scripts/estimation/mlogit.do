* Three outcomes; the most frequent (2) is the base.
input y x c
1 3 1
2 1 1
2 4 1
3 1 2
1 5 2
2 9 2
3 2 3
3 6 3
2 5 3
1 3 4
2 5 4
3 8 4
2 9 5
2 7 5
1 9 5
end
_mlogit y x
display e(ll) " " e(ll_0) " " e(chi2) " " e(df_m) " " e(k_out) " " e(baseout) " " e(ibaseout)
display e(predict) " " e(cmd) " " e(depvar) " " e(crittype)
display `"`e(eqnames)'"'
display [1]_b[x] " " [1]_se[x] " " [3]_b[x] " " [3]_se[x]
matrix list e(out)
matrix O = e(out)'
matrix list O
* The probabilities of each observation add up to 1; the base outcome has
* no coefficients, so its index is 0 with no standard error.
_predict p1, outcome(1)
_predict p2, outcome(2)
_predict p3, outcome(#2)
generate s = p1 + p2 + p3
summarize s
list p1 p2 p3 in 1
_predict xb2, xb outcome(2)
_predict se2, stdp outcome(2)
_predict se1, stdp outcome(1)
_predict d13, stddp outcome(1, 3)
_predict d11, stddp outcome(1, 1)
summarize xb2 se2 d11
list se1 d13 in 1/2
capture noisily _predict bad, outcome(7)
capture noisily _predict bad, stddp outcome(1)
capture noisily _predict bad, xb outcome(1, 3)
* Replay, then another model and the replay refused.
_mlogit, rrr
* Robust and clustered variances, relative-risk ratios, scores.
_mlogit y x, robust nolog
_mlogit y x, cluster(c) rrr nolog score(sc*)
display e(N_clust) " " e(scorevars)
list sc1 sc2 in 1/3
* A chosen base outcome; one that is not among the values.
_mlogit y x, baseoutcome(1) nolog notable
display e(baseout) " " e(ibaseout) " " [2]_b[x]
capture noisily _mlogit y x, baseoutcome(4) nolog
* Constraints: one slope shared by both equations, one coefficient fixed.
generate z = mod(_n, 2)
constraint 1 [1]x = [3]x
constraint 2 [1]z = 0
_mlogit y x z, constraints(1 2) nolog
matrix list e(Cns)
display e(df_m) " " e(ll)
constraint 3 [1]x = [3]x
capture noisily _mlogit y x z, constraints(1 3) nolog
capture noisily _mlogit y x z, constraints(9) nolog
matrix C = (1, 0, 0, -1, 0, 0, 0)
_mlogit y x z, constraints(C) nolog notable
display [1]_b[x] - [3]_b[x]
matrix C = (1, 0, 0, -1, 0, 0)
capture noisily _mlogit y x z, constraints(C) nolog
* Without a constant the starting values are zero and ll_0 is the
* likelihood at zero: 15 ln(1/3).
_mlogit y x, noconstant nolog notable
display e(ll_0) " " 15 * ln(1/3)
* Equal counts: the smaller value becomes the base.
_mlogit y x if y != 2, nolog notable
display e(baseout)
* A score variable outside the sample stays missing.
_mlogit y x if _n > 2, nolog notable score(t1 t2)
list t1 t2 in 1/3
quietly _regress x y
capture noisily _mlogit
* Too many and too few categories.
generate many = _n
capture noisily _mlogit many x if _n < 1
expand 4
replace many = _n
capture noisily _mlogit many x
display _rc
capture noisily _mlogit c x if c == 1
display _rc
