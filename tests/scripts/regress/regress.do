* Least squares on five points: the analysis-of-variance header, the
* coefficient table, e() and the log likelihood.
set obs 5
generate x = _n
generate y = 2
replace y = 4 in 2
replace y = 5 in 3
replace y = 4 in 4
replace y = 5 in 5
generate g = cond(_n <= 2, 1, 2)
_regress y x
display e(ll) " " e(ll_0) " " e(r2_a) " " e(rmse)
ereturn list
matrix list e(V)
display _b[x] " " _se[x] " " _se[_cons]
* A replay shows the same without fitting again; without results it is 301.
_regress, noheader
_regress, notable
* dof() sets the residual degrees of freedom (truncated); mse1 sets the
* mean squared error to 1 and df_r to N.
_regress y x, dof(10.7)
display e(df_r) " " e(rmse)
_regress y x, dof(0)
_regress y x, dof(2147483647)
_regress y x, mse1
display e(df_r) " " e(rmse)
* means shows the sample's summary first.
_regress y x, means notable
* beta gives standardised coefficients.
_regress y x, beta
* Without the constant the total is taken about zero.
_regress y x, noconstant
* if, in and weights.
_regress y x if _n > 1
_regress y x in 1/4 [fweight = g]
display e(N) " " e(wtype) " " e(wexp)
_regress y x [aweight = g]
_regress y x [iweight = g]
* hascons: a constant column of the varlist carries the intercept; without
* one the added constant stays, with a note.
generate c = 2
_regress y x c, hascons
_regress y x, hascons
* A regressor that repeats another is omitted with a note.
generate x2 = 2 * x
_regress y x2 x
_regress y x x2
* Errors: no columns, no observations, bad options.
_regress y, noconstant
_regress y x if x > 9
_regress y x if x > 4
_regress y x, eform(a,b)
generate str1 s = "a"
_regress y x s
generate strL sl = "1"
_regress y x sl
_regress sl x
drop sl
_regress y x, cformat(%9.3q)
_regress y x, nosuch
ereturn clear
_regress
_regress y x, eform(exp b) level(90)
* The coefficient table's columns: legends name each coefficient (and its
* standard error) as expressions reach it, shown unexponentiated; noci and
* nopvalues leave their columns out; the formats replace the table's own.
_regress y x, noheader coeflegend eform(exp b)
_regress, noheader selegend
_regress, noheader noci
_regress, noheader nopvalues beta
_regress, noheader noci nopvalues
_regress, noheader cformat(%8.3f) sformat(%6.3f) pformat(%4.2f)
_regress, coeflegend selegend
_regress y x i.g, noheader selegend baselevels
