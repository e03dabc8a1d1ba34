* maximum-likelihood factors of six variables built from two factors; R's
* factanal(cbind(x1, x2, x3, x4, x5, x6), factors = 2, rotation = "none")
* gives these loadings and uniquenesses to five places and the variances
* 2.5938738, 1.8463320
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
* iris, as R writes it: the petal length's uniqueness goes to its bound,
* and the note under the tests says so. R's factanal(iris[, 1:4],
* factors = 1, lower = 1e-7) stops it at its bound 1e-7, where
* -75 * objective = -42.4630328; here it stops at 3.2e-7, where R's best
* over the other three uniquenesses is -42.4630935
insheet using ../../fixtures/journeys/iris.csv, comma clear double
rename sepallength sl
rename sepalwidth sw
rename petallength pl
rename petalwidth pw
factor_cmd8 sl sw pl pw, ml factors(2)
display %12.7f r(ll)
* errors
factor_cmd8 x1-x6, factors(7)
factor_cmd8 x1-x6, ml tolerance(2)
factor_cmd8 x1-x6, ml iterate(-1)
