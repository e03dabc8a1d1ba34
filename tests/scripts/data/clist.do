* clist lists observations plainly, one line each
set obs 3
gen x = _n
gen str5 s = "ab"
replace s = "cde" in 2
gen double y = x / 3
label define xl 1 one 2 two
label values x xl
clist
clist, nolabel
clist x s in 2/3, noobs
clist s, noheader
clist if x > 1, doublespace
* the observation column widens from 1,000 observations on
set obs 1000
clist x in 999/1000
* too wide for the line: a block of cells per observation
gen str13 lg = "abcdefghijklm"
gen float f = 1.5
clist in 1, display
set linesize 255
clist in 1, display
set linesize 40
clist x-lg in 2
set linesize 79
* what clist refuses
clist, bogus
clist nosuch
