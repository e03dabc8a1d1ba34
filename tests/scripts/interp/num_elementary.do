* One-argument functions: a missing argument of any code gives .
display sqrt(4) " " log(exp(1)) " " exp(0) " " log10(1000) " " sign(-3) " " sign(0) " " sign(.5)
display lngamma(5) - log(24) " " digamma(1) " " trigamma(1) " " normalden(0) " " 4*atan(1) - _pi
display sqrt(-1) " " log(0) " " sqrt(.a) " " log10(.b) " " lngamma(.c) " " digamma(.) " " trigamma(.z) " " normalden(.a) " " sign(.a)
* Logit and complementary log-log and their inverses
display logit(.5) " " invlogit(0) " " logit(.75) - log(3) " " cloglog(1 - exp(-1)) " " invcloglog(0) - (1 - exp(-1))
display logit(0) " " logit(1) " " logit(.a) " " invlogit(.b) " " cloglog(.) " " invcloglog(.c)
* Hyperbolic functions and atan2
display tanh(0) " " atanh(.5) - log(3)/2 " " sinh(1) - (exp(1) - exp(-1))/2 " " asinh(0) " " cosh(0) " " acosh(1)
display atan2(1, 1) - _pi/4 " " atan2(1, -1) - 3*_pi/4 " " atan2(-1, 0) + _pi/2 " " atanh(1) " " acosh(.5)
display tanh(.a) " " atanh(.) " " sinh(.b) " " asinh(.) " " cosh(.) " " acosh(.) " " atan2(., 1) " " atan2(1, .a)
* Combinations and log factorials
display comb(5, 2) " " comb(10, 0) " " comb(2, 5) " " lnfactorial(4) - log(24) " " lnfactorial(0) " " lnfactorial(-1) " " comb(., 2) " " lnfactorial(.a)
* Through generate
set obs 4
generate double p = _n / 5
generate double lp = logit(p)
generate double back = invlogit(lp) - p
generate double s = sign(lp)
list
* Argument counts
display sqrt(1, 2)
display atan2(1)
display comb(1, 2, 3)
