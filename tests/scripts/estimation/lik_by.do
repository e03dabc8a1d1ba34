* The likelihood estimators under by: one fit per group, a group without a
* usable sample passed over, a replay refused.
set obs 18
generate x = _n
generate g = mod(_n, 3) + 1
generate y = mod(_n * 7, 5) > 1
replace y = 0 if g == 3
generate z = 2 * x + mod(_n * 7, 5)
sort g
by g: _logit y x, nolog
display _rc " " e(N)
by g: _probit y x if g < 3, nolog nocoef
display e(N) " " e(cmd)
by g: _logit
* score() makes its variable in the first group; every group fills its own
* observations, as a fit of that group alone does.
by g: _logit y x if g < 3, score(sc) nolog nocoef
quietly _logit y x if g == 2, score(sc2)
list g sc sc2 if inlist(_n, 1, 2, 7, 8, 13)
by g: _tobit
* Each group finds its own levels: k takes 0/1 in the first group, 2/3 in
* the second and 5/6 in the third.
generate k = mod(_n, 2) + (g == 2) * 2 + (g == 3) * 5
by g: _tobit z i.k x, ll(6)
matrix list e(b)
* A fit short of convergence is reported once, after the last group.
by g: _tobit z x, ll(6) iterate(5) nocoef
* The quantile regression and the least-squares fit do not take by.
by g: _qreg z x
by g: _regress z x
