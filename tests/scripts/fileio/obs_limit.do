* Every reader takes a file of as many observations as the limit allows
* (1,200); a file of one more stops at the limit with the store's message.
* The text readers keep the observations they completed; use leaves no
* dataset.
shell rm -f obslim_*
* The files, written with the limit raised for the moment.
_dsasys Nmax 1202
set obs 1201
generate x = _n
generate strL s = "v" + string(_n)
quietly save obslim_1201
quietly outfile x using obslim_1201.raw
quietly outfile x using obslim_1201.dct, dictionary
quietly outsheet x using obslim_1201.csv
drop in l
quietly save obslim_1200
quietly outfile x using obslim_1200.raw
quietly outfile x using obslim_1200.dct, dictionary
quietly outsheet x using obslim_1200.csv
shell (echo "input x"; seq 1200; echo end) > obslim_in1200.do
shell (echo "input x"; seq 1201; echo end) > obslim_in1201.do
drop _all
_dsasys Nmax 1201
* use with if or in, whole and with a variable list, strL included
use obslim_1200 if x > 0
display _N " " x[_N] " " s[_N]
use obslim_1200 in 1/1200, clear
display _N " " x[_N] " " s[_N]
use x s using obslim_1200 in 1/1200, clear
display _N " " x[_N] " " s[_N]
use x using obslim_1200 if x > 0, clear
display _N " " x[_N]
use obslim_1201 if x > 1, clear
display _N " " x[1] " " x[_N] " " s[_N]
use obslim_1201 in 2/1201, clear
display _N " " x[1] " " x[_N] " " s[_N]
use obslim_1201, clear
describe, short
use obslim_1201 if x > 0, clear
describe, short
use x using obslim_1201 in 1/1201, clear
describe, short
* the text readers: at the limit, then one past it over other data
infile x using obslim_1200
display _N " " x[_N]
drop _all
set obs 3
generate old = 1
infile x using obslim_1201, clear
display _N " " x[_N]
describe, short
infile x using obslim_1200, byvariable(1200) clear
display _N " " x[_N]
infile x using obslim_1201, byvariable(1201) clear
drop _all
infile using obslim_1200
display _N " " x[_N]
drop _all
set obs 3
generate old = 1
infile using obslim_1201, clear
display _N " " x[_N]
infix x 1-9 using obslim_1200, clear
display _N " " x[_N]
drop _all
set obs 3
generate old = 1
infix x 1-9 using obslim_1201, clear
display _N " " x[_N]
insheet using obslim_1200.csv, clear
display _N " " x[_N]
drop _all
set obs 3
generate old = 1
insheet using obslim_1201.csv, clear
display _N " " x[_N]
describe, short
* input: the word end after the last observation the limit allows is read
drop _all
quietly do obslim_in1200
display _N " " x[_N]
drop _all
quietly do obslim_in1201
display _N " " x[_N]
* The commands that grow the data in memory stop at the limit with the
* same note on how it is raised, once, and leave the data as they were.
drop _all
set obs 1201
set obs 700
generate x = _n
expand 2
expand 1201 in 1
_append using obslim_1200
_merge using obslim_1201
describe, short
shell rm -f obslim_*
