input y x
1 3
2 1
2 4
3 1
1 5
2 9
3 2
3 6
2 5
1 3
2 5
3 8
2 9
2 7
1 9
end
_ologit y x
display _b[x] " " _b[_cut1] " " _b[_cut2] " " e(ll) " " e(ll_0) " " e(k_cat) " " e(df_m)
display e(predict) " " e(cmd) " " e(N_cd)
matrix list e(b)
matrix list e(cat)
matrix C = e(cat)
display C[1,3]
_ologit, table
_ologit, or
* The linear index leaves the cut points out; outside the range, missing.
_predict p in 3/5
describe p
list p in 3
capture noisily _predict q, xb residuals
capture noisily _predict a b
_predict se, stdp
list se in 1
* The probit model, and the replay of the other model refused.
_oprobit y x, nolog
display _b[x] " " e(ll) " " e(predict)
capture noisily _ologit
_oprobit
* Robust variance with scores: the index's and one per cut point.
_ologit y x, robust score(s*) nolog
display e(scorevars) " " e(chi2type)
list s0 s1 s2 in 1/3
* Factor variables: the index reads the levels, never the cut points.
generate a = mod(_n, 3)
_ologit y i.a x, nolog
_predict double pa
generate double chk = _b[x] * x + _b[1.a] * (a == 1) + _b[2.a] * (a == 2)
assert abs(pa - chk) < 1e-9
* Two outcomes give one cut point; no regressors, only cut points.
_ologit y x if y != 3, nolog
_oprobit y, nolog table
display e(df_m) " " e(ll) " " e(ll_0)
* Weighted: the proportions follow the weights.
generate w = 1 + (y == 1)
_ologit y x [fw=w], nolog table
* A string offset (str# or strL) is refused before the fit; the results stay.
generate str1 so = "a"
capture noisily _ologit y x, offset(so)
display _rc "  " e(cmd)
capture noisily _oprobit y x, offset(so)
display _rc "  " e(cmd)
generate strL sl = "1"
capture noisily _ologit y x, offset(sl)
display _rc "  " e(cmd)
capture noisily _oprobit y x, offset(sl)
display _rc "  " e(cmd)
* Too many categories.
generate many = _n
expand 4
replace many = _n
capture noisily _ologit many x
