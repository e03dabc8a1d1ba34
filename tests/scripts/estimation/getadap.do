* three panels of four; the last has only zero outcomes
set obs 12
generate i = ceil(_n / 4)
generate x = mod(_n, 4)
generate y = mod(_n * 7, 3) > 0
replace y = 0 if i == 3
generate s = .
generate h = .
matrix b = (0.5, -0.2, 0)
_GetAdap y x, shat(s) hh(h) ivar(i) b(b) logit
list i y s h if mod(_n, 4) == 1
* the other families
foreach f in probit cloglog poisson {
    _GetAdap y x, shat(s) hh(h) ivar(i) b(b) `f'
    list i s h if mod(_n, 4) == 1
}
* interval regression: bounds, a censoring type, then sigma_u and sigma_e as given
generate y1 = x + y
generate y2 = y1 + 1
generate c = cond(_n <= 4, 1, cond(_n <= 8, 4, 2))
matrix bi = (0.5, -0.2, 1, 1)
_GetAdap y1 y2 x, shat(s) hh(h) ivar(i) b(bi) intreg cvar(c)
list i s h if mod(_n, 4) == 1
* errors
capture noisily _GetAdap y x, shat(s) hh(h) ivar(i) b(b)
display _rc
capture noisily _GetAdap y x, shat(s) hh(h) ivar(i) b(b) logit probit
display _rc
matrix b2 = (1, 2 \ 3, 4)
capture noisily _GetAdap y x, shat(s) hh(h) ivar(i) b(b2) logit
display _rc
capture noisily _GetAdap y x, hh(h) ivar(i) b(b) logit
display _rc
capture noisily _GetAdap y x, shat(s) ivar(i) b(b) logit
display _rc
capture noisily _GetAdap y x, shat(s) hh(h) b(b) logit
display _rc
capture noisily _GetAdap y x, shat(s) hh(h) ivar(i) logit
display _rc
capture noisily _GetAdap y1 y2 x, shat(s) hh(h) ivar(i) b(bi) intreg
display _rc
capture noisily _GetAdap y x, shat(s) hh(h) ivar(i) b(nosuch) logit
display _rc
generate str1 so = "a"
capture noisily _GetAdap y x, shat(s) hh(h) ivar(i) b(b) logit offset(so)
display _rc
