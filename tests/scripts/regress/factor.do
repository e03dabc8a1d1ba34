* Factor variables: indicators of a categorical variable, the base level
* left out, and interactions; the fit equals the one with indicators made
* by hand.
set obs 12
generate g = mod(_n, 3) + 1
generate x = _n
generate y = x + 2 * g + mod(_n * 7, 5)
_regress y x i.g
matrix list e(b)
_regress, baselevels noheader
generate g2 = g == 2
generate g3 = g == 3
quietly _regress y x g2 g3
display _b[g2] " " _b[g3] " " _se[g3] " " e(rss)
_regress y i.g##c.x
* a member wider than the label column keeps the members after it
generate a_rather_long_variable_name = x
_regress y c.a_rather_long_variable_name#c.g, noheader
_regress y x ib3.g, robust
_regress y x i.g, absorb(g)
* A factor dependent variable and factor instruments are refused; before
* version 11 the varlist is plain.
_regress i.g x
_regress y x (i.g)
version 10: _regress y i.g
* With factor variables plain columns are pivoted first, so of a level and
* a plain regressor proportional to it the level goes, though its sum of
* squares is the larger; optsweep pivots by the largest diagonal instead.
* bmat takes the coefficients from the generalized inverse.
generate h = 0.5 * (g == 2)
_regress y i.g h, noheader
_regress y i.g h, noheader optsweep
_regress y h, noheader bmat
