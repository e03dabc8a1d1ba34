* use loads a dataset file and shows its data label
use ../../fixtures/dta/r118_lsf
display "$S_FN"
display "$S_FNDATE"
list
* the other byte order and release 117 give the same data
use ../../fixtures/dta/r118_msf, clear
list
use ../../fixtures/dta/r117_msf, clear
list
* save will not overwrite a file without replace
quietly save save_use_cars, replace
capture save save_use_cars
display _rc
* releases save cannot write, and options that do not go together
save save_use_cars, dtaformat(114)
save save_use_cars, dtaformat(119)
save save_use_cars, nolabel orphans
save save_use_cars if price > 0
* changes since the last save are not thrown away without clear
replace dbl = 0 in 1
use save_use_cars
display dbl[1]
use save_use_cars, clear
display dbl[1]
* a variable list loads those variables in file order, each once
use foreign make foreign using save_use_cars, clear
list
* if and in keep some observations; strLs come along
use make note if foreign == 0 using save_use_cars, clear
display c(N) " " c(k)
use make note foreign if foreign == 0 using save_use_cars, clear
display "$S_FN"
list
use save_use_cars in 2/3, clear
list
use if price > 4200 using save_use_cars, clear
list
use save_use_cars in 2/9, clear
display c(N) " " c(k)
* release 115 holds no strL
use ../../fixtures/dta/r118_lsf, clear
drop note
quietly save save_use_115, dtaformat(115) replace
use save_use_115, clear
list
* a file that is not a dataset leaves no data behind
shell printf 'not a dataset\n' > save_use_text.dta
use save_use_text, clear
display c(N) " " c(k)
use nosuchfile, clear
use
use , clear
* more variables than maxvar: refused whole, a subset loads
_dsasys Kmax 200
drop _all
set obs 1
forvalues i = 1/125 {
quietly generate x`i' = `i'
}
quietly save save_use_wide, replace
drop _all
_dsasys Kmax 120
use save_use_wide
display c(k)
use x1 x125 using save_use_wide
list
erase save_use_wide.dta
erase save_use_cars.dta
erase save_use_115.dta
erase save_use_text.dta
