* plot: the character scatter plot
set obs 3
gen x = _n
gen y = _n
label variable x "Weight"
plot y x
* Eleven observations in one cell count up to A; 36 or more stay at Z.
drop _all
set obs 48
gen x = cond(_n <= 11, 1, 2)
replace x = 3 in 48
gen y = cond(_n <= 11, 1, 2)
replace y = 3 in 48
plot y x, encode lines(13) columns(30)
* Three series meeting in one cell show *, alone their letters; rescale
* gives each its own scale and no shared labels at the corners.
drop _all
set obs 2
gen x = _n
gen a = _n
gen b = _n
gen c = cond(_n == 1, 1, 5)
plot a b c x, lines(13) columns(30)
plot a b c x, lines(13) columns(30) rescale
* Grid lines: hlines(5) dashes rows 4, 9, 14 and 19 from the bottom.
drop _all
set obs 2
gen x = _n
gen y = _n
plot y x, hlines(5) vlines(16) columns(40)
* Missing values are left out; if and in choose the points.
replace y = . in 2
plot y x if x < 5, lines(13) columns(30)
* Errors
plot y x, columns(29)
plot y x, lines(84)
sort x
char _dta[_TStvar] x
plot y L.x
plot x
plot y y y y x
