* predictions after the anova and Cox fits: cell means with their standard errors, relative hazards
set obs 12
gen n = _n
gen a = 1+(n>6)
gen b = 1+mod(n-1,3)
gen y = mod(7*n,11)
quietly _anova10 y a b a*b
* each cell mean comes back; stdp is sqrt(MSE/2) = .5 for the two-observation cells
_predict p
_predict s, stdp
_predict r, residuals
list a b y p s r in 1/6, noobs
drop _all
set obs 10
gen t = cond(_n<=2,1,cond(_n<=5,2,_n-2))
gen d = 1
gen x = mod(_n,2)
quietly cox t x, dead(d)
_predict h
describe h
assert h == float(exp(_b[x]*x))
_predict xb, xb
assert xb == float(_b[x]*x)
