* One figure for _varfstd: 10^5 observations, three equations, two steps,
* three regressors and a constant; run as build/orvel -q < bench/linalg/var_fstd.do
_dsasys Nmax 100001
set obs 100000
gen x1 = runiform()
gen x2 = runiform()
gen x3 = runiform()
gen byte touse = 1
matrix btp0 = I(4) + J(4,4,.1)
matrix btp1 = I(4)*.5
matrix theta0 = (1,.2,0\0,1,.3\.1,0,1)
matrix theta1 = (.5,0,0\.1,.4,0\0,.2,.3)
matrix V2 = I(12) + J(12,12,.05)
matrix OMh = J(3,3,0)
timer clear
timer on 1
_varfstd x1 x2 x3, qt(qt) zt(zt) btp(btp) theta(theta) omh(OMh) v2(V2) tempa(ta) tempb(tb) tempc(tc) work(wk) touse(touse) constant(1) step(2) eqs(3) vcols(12)
timer off 1
timer list
