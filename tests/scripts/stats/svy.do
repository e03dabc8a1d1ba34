* Survey means, totals and ratios with their design-based variance.
input y w s p x j
2 1.5 1 1 1 .5
4 1 1 2 3 .5
5 2 2 3 2 .25
4 1 2 4 2 .25
5 1 2 4 1 .25
end
* Without a design the variance of the mean is s^2 / N.
_svy y
display r(N) " " r(estimate) " " r(Var) " " r(N_pop) " " r(N_strata) " " r(N_psu) " " r(errcode)
_svy y [pw=w]
display r(estimate) " " r(Var) " " r(N_pop)
_svy y, strata(s)
display r(estimate) " " r(Var) " " r(N_strata) " " r(N_psu)
_svy y, psu(p)
display r(estimate) " " r(Var) " " r(N_psu)
_svy y, strata(s) psu(p) fpc(w)
_svy y, strata(s) psu(p)
display r(Var) " " r(N_psu)
* strata and PSUs given by strings, a strL by its whole text: the same
generate strL sl = 2050 * "a" + string(s)
generate str1 ps = string(p)
_svy y, strata(sl) psu(ps)
display r(Var) " " r(N_strata) " " r(N_psu)
drop sl ps
* Totals and ratios into matrices, and the variance under simple random
* sampling.
_svy y x, type(total) b(B) variance(V) vsrs(VS)
matrix list B
matrix list V
matrix list VS
_svy y x, type(ratio) vsrs(*)
display r(estimate) " " r(Var) " " r(Var_srs)
_svy (y) (x y), type(mean ratio) b(B)
matrix list B
* Subpopulations.
generate g = 1 + (_n > 2)
replace g = 0 in 5
_svy y, by(g) nby(2) b(B) obs(O) npop(P) variance(V)
matrix list B
matrix list O
matrix list P
matrix list V
generate h = g == 1
_svy y, by(h)
display r(N) " " r(N_sub) " " r(N_subpop) " " r(N_by)
* A category without weight, a ratio over a zero total.
_svy y, by(g) nby(3) b(B)
display r(errcode)
matrix list B
generate zero = 0
_svy y zero, type(ratio)
display r(estimate) " " r(errcode)
* Jackknife weights.
_svy y [pw=j], jknife
display r(estimate) " " r(N_pop)
* Refusals.
_svy y, jknife novariance
_svy y [pw=w], jknife
_svy y, jknife nby(2) by(g)
_svy (y) (x), type(mean ratio)
_svy (y) (x)
_svy y, type(q)
_svy y, by(g) nby(1)
_svy y, type(total) jknife
_svy y in 1
_svy y, strata(p)
_svy y if y > 10
display r(N)
