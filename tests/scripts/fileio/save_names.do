* save makes a relative name absolute and adds .dta to a name without an extension
set obs 2
generate x = _n
quietly save save_names_a
if "$S_FN" == "`c(pwd)'/save_names_a.dta" display "S_FN is the absolute name"
if "$S_FNDATE" != "" display "S_FNDATE is set"
display c(changed)
* an existing file is not replaced without replace
capture save save_names_a
display _rc
* an extension of its own is kept; save, replace uses the name last saved or used
quietly save save_names_b.old
if "$S_FN" == "`c(pwd)'/save_names_b.old" display "the extension is kept"
replace x = 7 in 1
quietly save, replace
use save_names_b.old, clear
list
* what save refuses before it writes anything
save save_names_c, dtaformat(114)
save save_names_c, dtaformat(119)
save save_names_c, dtaformat(374)
save save_names_c, nolabel orphans
save save_names_c, bogus
save save_names_c if x > 1
save
global S_FN ""
save, replace
use save_names_c
* a dataset without variables is saved only with emptyok
drop _all
save save_names_c
quietly save save_names_c, emptyok
use save_names_c, clear
display c(N) " " c(k)
* a save that fails keeps the name and the date of the last one
generate strL z = "long"
save save_names_d, dtaformat(115)
display "$S_FN"
display c(changed)
use save_names_d, clear
* use keeps changes that were not saved unless clear or replace is given
use ../../fixtures/dta/r118_lsf, clear
display "$S_FN"
display "$S_FNDATE"
replace price = 1 in 1
use ../../fixtures/dta/r118_lsf
use make using ../../fixtures/dta/r118_lsf
display price[1]
use ../../fixtures/dta/r118_lsf, replace
display price[1]
* a file that cannot be opened leaves the dataset as it was
replace price = 1 in 1
use save_names_nosuch, clear
use make using save_names_nosuch, clear
display price[1]
erase save_names_a.dta
erase save_names_b.old
erase save_names_c.dta
* a name as long as a folder allows (251 bytes and .dta) is saved and
* replaced: the temporary beside it fits whatever the name's length
drop _all
set obs 2
generate x = _n
local long = "s" + 250 * "n"
quietly save `long', replace
quietly save `long', replace
use `long', clear
display _N " " x[2]
erase `long'.dta
