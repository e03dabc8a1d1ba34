* maximum-likelihood factors of six variables built from two factors
set obs 60
generate double n = _n
generate double f1 = sin(n)
generate double f2 = cos(2*n)
generate double x1 = f1 + .5*sin(3*n+1)
generate double x2 = f1 + .6*cos(5*n)
generate double x3 = f1 + .3*f2 + .7*sin(7*n+2)
generate double x4 = f2 + .5*cos(11*n+1)
generate double x5 = f2 + .4*f1 + .6*sin(13*n)
generate double x6 = f2 + .8*cos(17*n+3)
factor_cmd8 x1-x6, ml factors(2)
display %9.5f r(ll) "  " %9.4f r(chi2_0) "  " %6.4f r(chi2_1)
return list
* with a tighter tolerance the uniquenesses settle to five places
factor_cmd8 x1-x6, ml factors(2) tolerance(1e-7) nolog
* the replay shows the tests again
factor_cmd8
factor_cmd8 x1-x6, pc notableout
display %12.7f r(lambda1)
* three variables allow one factor
factor_cmd8 x1-x3, ml factors(2)
* without factors() the bound sets the number
factor_cmd8 x1-x6, ml nolog
* extra runs from random starts check the maximum
set seed 12345
factor_cmd8 x1-x6, ml factors(2) protect(2) nolog notableout
display r(protect_multiple)
* errors
factor_cmd8 x1-x6, factors(7)
factor_cmd8 x1-x6, ml tolerance(2)
factor_cmd8 x1-x6, ml iterate(-1)
