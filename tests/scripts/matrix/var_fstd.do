* _varfstd: OMh = sum over the marked observations of Q V2 Q', with
* Q = sum over k of (z B_(s-1-k)) # Theta_k; work matrices are dropped after
set obs 3
gen x = _n
gen byte touse = 1
matrix btp0 = I(2)
matrix theta0 = (1)
matrix V2 = I(2)
matrix OMh = (0)
local w qt(qt) zt(zt) tempa(ta) tempb(tb) tempc(tc) work(wk)
_varfstd x, `w' btp(btp) theta(theta) omh(OMh) v2(V2) touse(touse) constant(1) step(1) eqs(1) vcols(2)
matrix list OMh
matrix dir
* two regressors and a constant, two steps, two equations: against Q built
* by the matrix command; a missing regressor counts 0, unmarked rows are skipped
drop _all
set obs 5
gen x = _n/2
gen y = cond(_n==3, ., 5-_n)
gen byte touse = _n != 4
matrix btp0 = (1,.5,0\0,1,.2\.3,0,1)
matrix btp1 = (2,0,1\.5,1,0\0,-1,1)
matrix theta0 = (1,.2\0,1)
matrix theta1 = (.5,0\.1,.4)
matrix V2 = I(6) + J(6,6,.1)
matrix OMh = J(2,2,9)
_varfstd x y, `w' btp(btp) theta(theta) omh(OMh) v2(V2) touse(touse) constant(1) step(2) eqs(2) vcols(6)
matrix R = J(2,2,0)
forvalues i = 1/5 {
	if touse[`i'] {
		matrix z = (1, x[`i'], cond(missing(y[`i']), 0, y[`i']))
		matrix Q = (z*btp1) # theta0 + (z*btp0) # theta1
		matrix R = R + Q*V2*Q'
	}
}
display mreldif(OMh, R) < 1e-14
* without a constant, one step, in a range, into a non-symmetric OMh
matrix OMh = (1,2\3,4)
matrix btp0 = (1,.5\0,1)
matrix theta0 = (1,.2\0,1)
matrix V2 = I(4)
_varfstd x y in 1/2, `w' btp(btp) theta(theta) omh(OMh) v2(V2) touse(touse) constant(0) step(1) eqs(2) vcols(4)
matrix R = J(2,2,0)
forvalues i = 1/2 {
	matrix z = (x[`i'], y[`i'])
	matrix Q = (z*btp0) # theta0
	matrix R = R + Q*V2*Q'
}
display mreldif(OMh, R) < 1e-15
matrix list OMh
* nothing marked: OMh all zero
replace touse = 0
_varfstd x y, `w' btp(btp) theta(theta) omh(OMh) v2(V2) touse(touse) constant(0) step(1) eqs(2) vcols(4)
matrix list OMh
* errors: an option left out or out of range, a leftover option, an absent
* matrix, shapes that do not fit; the work matrices go in every case
replace touse = 1
_varfstd x y, `w' btp(btp) theta(theta) omh(OMh) v2(V2) touse(touse) constant(0) step(1) eqs(2)
_varfstd x y, `w' btp(btp) theta(theta) omh(OMh) v2(V2) touse(touse) constant(-1) step(1) eqs(2) vcols(4)
_varfstd x y, `w' btp(btp) theta(theta) omh(OMh) v2(V2) touse(touse) constant(0) step(0) eqs(2) vcols(4)
_varfstd x y, `w' btp(btp) theta(theta) omh(OMh) v2(V2) touse(touse) constant(0) step(1) eqs(2) vcols(4) extra
_varfst x y, `w' btp(btp) theta(theta) om(OMh) v2(V2) touse(touse) constant(0) step(1) eqs(2) vcols(4)
_varfstd, `w' btp(btp) theta(theta) omh(OMh) v2(V2) touse(touse) constant(0) step(1) eqs(2) vcols(4)
_varfstd x y, `w' btp(btp) theta(theta) omh(OMh) v2(V2) touse(touse) constant(0) step(2) eqs(2) vcols(4)
_varfstd x y, `w' btp(btp) theta(theta) omh(nosuch) v2(V2) touse(touse) constant(0) step(1) eqs(2) vcols(4)
_varfstd x y, `w' btp(btp) theta(theta) omh(OMh) v2(V2) touse(touse) constant(0) step(1) eqs(3) vcols(4)
_varfstd x y, `w' btp(btp) theta(theta) omh(OMh) v2(V2) touse(touse) constant(1) step(1) eqs(2) vcols(4)
_varfstd x y, `w' btp(btp) theta(theta) omh(OMh) v2(V2) touse(touse) constant(0) step(1) eqs(2) vcols(6)
matrix btp0 = I(3)
_varfstd x y, `w' btp(btp) theta(theta) omh(OMh) v2(V2) touse(touse) constant(0) step(1) eqs(2) vcols(4)
matrix dir
