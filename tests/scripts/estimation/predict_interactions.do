* predictions after fits with interactions of factor variables
* R: x <- 1:6; a <- factor(1 + x %% 2); fitted(lm(x^2 ~ x:a)), hatvalues(), cooks.distance()
set obs 6
gen x = _n
gen a = 1 + mod(_n,2)
gen b = 1 + mod(_n,3)
gen y = x^2
quietly _regress y c.x#i.a
_predict double p
_predict double h, hat
_predict double c, cooksd
_predict double s, stdp
list x a y p h c s, noobs
assert reldif(p, cond(_n==1,-2.333333333,cond(_n==2,5.128205128,cond(_n==3,11.05128205,cond(_n==4,19.28205128,cond(_n==5,24.43589744,33.43589744)))))) < 1e-8
assert reldif(c, cond(_n==1,.74925149701,cond(_n==2,.03352903524,cond(_n==3,.0770978818,cond(_n==4,.1973705774,cond(_n==5,.16207626364,1.705434085)))))) < 1e-8
assert reldif(s, cond(_n==1,2.445665141,cond(_n==2,2.040048606,cond(_n==3,1.863236661,cond(_n==4,1.863236661,cond(_n==5,2.99880485,2.859580689)))))) < 1e-8
drop p h c s
* six cells for six observations: the fit passes through every point
quietly _regress y i.a#i.b
_predict double p
assert reldif(p, y) < 1e-10
drop p
* every statistic after every estimator, with c.x#i.a and with i.a##i.b,
* equals the statistic after the same fit on variables made by hand
drop _all
set obs 24
gen x = _n/4
gen a = 1 + mod(_n,2)
gen b = 1 + mod(_n,3)
gen y = mod(7*_n,11) + x
gen yb = mod(5*_n,7) > 2
gen yo = 1 + (mod(5*_n,7) > 2) + (mod(3*_n,5) > 2)
gen t = 1 + mod(7*_n,13)
gen d = mod(_n,4) > 0
gen yc = max(y,4)
gen xa1 = x*(a==1)
gen xa2 = x*(a==2)
gen a2 = a==2
gen b2 = b==2
gen b3 = b==3
gen a2b2 = a2*b2
gen a2b3 = a2*b3
local lin `""" xb stdp residuals stdf stdr rstandard rstudent cooksd hat"'
local ml `""" xb stdp"'
foreach e in _regress _logit _probit _ologit _tobit cox _qreg {
  local dep y
  local opt
  local stats `"`ml'"'
  if "`e'" == "_regress" local stats `"`lin'"'
  if "`e'" == "_qreg" local stats `""" xb residuals"'
  if "`e'" == "_logit" | "`e'" == "_probit" local dep yb
  if "`e'" == "_ologit" local dep yo
  if "`e'" == "_tobit" {
    local dep yc
    local opt , ll(4)
  }
  if "`e'" == "cox" {
    local dep t
    local opt , dead(d)
  }
  forvalues m = 1/2 {
    local fv = cond(`m'==1, "c.x#i.a", "i.a##i.b")
    local plain = cond(`m'==1, "xa1 xa2", "a2 b2 b3 a2b2 a2b3")
    foreach s of local stats {
      quietly `e' `dep' `fv' `opt'
      quietly _predict double f, `s'
      quietly `e' `dep' `plain' `opt'
      quietly _predict double g, `s'
      quietly count if reldif(f, g) < 1e-7
      di "`e' `fv' `s': " r(N) " of " _N " agree"
      drop f g
    }
  }
}
