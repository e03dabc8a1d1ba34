* _kalman1: a local-level model, y = 1, 1 at times 1 and 2
set obs 2
gen t = _n
sort t
char _dta[_TStvar] t
gen y = 1
foreach v in yh ms lf {
    gen double `v' = .
}
matrix F = (1)
matrix Q = (1)
matrix H = (1)
matrix R = (1)
matrix P = (1)
matrix Xi = (0)
matrix b = (0)
matrix colnames b = _cons
_kalman1 yh ms lf : y F F Q b H Xi Xi R P, p0
list
display (-(1/2 + ln(2) + ln(2*_pi))/2) "  " (-(.25/2.5 + ln(2.5) + ln(2*_pi))/2)
* the last filtered state and its variance are left in Xi and P
matrix list Xi
matrix list P
* without p0 the first observation takes one prediction step, primeiter() more
matrix P = (1)
matrix Xi = (0)
_kalman1 yh ms lf : y F F Q b H Xi Xi R P
display ms[1]
matrix P = (1)
_kalman1 yh ms lf : y F F Q b H Xi Xi R P, primeiter(2)
display ms[1]
* a missing y contributes 0 and leaves the state to the prediction steps;
* stateonly never applies the gain
matrix P = (1)
matrix Xi = (0)
replace y = . in 1
_kalman1 yh ms lf : y F F Q b H Xi Xi R P, p0
list yh ms lf
matrix P = (1)
replace y = 1 in 1
_kalman1 yh ms lf : y F F Q b H Xi Xi R P, p0 stateonly
list yh ms lf
* a gap of two periods applies two prediction steps
replace t = 3 in 2
sort t
matrix P = (1)
_kalman1 yh ms lf : y F F Q b H Xi Xi R P, p0
display ms[2]
replace t = _n
sort t
* a covariate named by b's column, two states
gen x = 2
matrix b = (.5)
matrix colnames b = x
matrix F2 = (.5, 0 \ 0, .5)
matrix Q2 = I(2)
matrix H2 = (1 \ 0)
matrix X2 = (0 \ 0)
matrix P2 = I(2)
_kalman1 yh ms lf : y F2 F2 Q2 b H2 X2 X2 R P2, p0
list yh ms lf
matrix list X2
* errors
matrix P2 = I(2)
matrix H2 = (1 \ 0)
matrix X2 = (0 \ 0)
_kalman1 yh ms lf : y F F Q b H2 X2 X2 R P2
matrix list X2
_kalman1 yh ms lf : y F F Q b H X2 X2 R P
matrix R2 = I(2)
_kalman1 yh ms lf : y F F Q b H Xi Xi R2 P
matrix b2 = (1 \ 1)
_kalman1 yh ms lf : y F F Q b2 H Xi Xi R P
_kalman1 yh ms lf y F F Q b H Xi Xi R P
_kalman1 yh ms nosuch : y F F Q b H Xi Xi R P
_kalman1 yh ms lf : y F F Q b H Xi Xi R nosuch
_kalman1 yh ms lf : y F F Q b H Xi Xi R
char _dta[_TStvar]
_kalman1 yh ms lf : y F F Q b H Xi Xi R P
