* Absorbing the indicators of a grouping variable.
set obs 40
generate g = ceil(_n / 2)
generate x = mod(_n * 7, 11)
generate y = x + g / 3 + mod(_n * 5, 3)
_regress y x, absorb(g)
display e(df_a) " " e(df_r) " " e(df_m) " " e(absvar) " " e(tss)
* The fit equals least squares on the group indicators.
generate double yd = y
generate double xd = x
bysort g: replace yd = y - (y[1] + y[2]) / 2
bysort g: replace xd = x - (x[1] + x[2]) / 2
quietly _regress yd xd, noconstant
display _b[xd] " " e(rss)
_regress y x, absorb(g) fe robust
display e(df_r)
_regress y x, absorb(g) cluster(g)
display e(N_clust) " " e(df_r)
* A string grouping variable gives the same fit.
generate str4 gs = "g" + string(g)
quietly _regress y x, absorb(gs)
display _b[x] " " e(df_a)
* Options that do not go with absorb().
_regress y x, absorb(g) noconstant
_regress y x, absorb(g) hascons
_regress y x, absorb(g) hc2
_regress y x, absorb(g) hc3
_regress y x, absorb(g) beta
_regress y x, absorb(g) cluster(x)
