* preserve keeps the data; restore brings back values, formats, labels and characteristics
use ../../fixtures/dta/r118_lsf
format price %9.2f
char price[note] kept
preserve
drop _all
display c(N) " " c(k)
restore
list make price foreign, noobs
char list price[]
display "$S_FN"
* nothing is left to restore
restore
* a second preserve in the same level is refused, the first one stands
preserve
preserve
drop in 1
restore
display c(N)
* restore, preserve keeps the copy for another restore
preserve
drop in 1/3
restore, preserve
display c(N)
drop in 1/3
restore
display c(N)
restore
* restore, not throws the copy away and leaves the data as they are
preserve
drop in 1
restore, not
display c(N)
restore
* preserve, changed keeps only the changed flag and the names: the data stay as changed
use ../../fixtures/dta/r118_lsf, clear
preserve, ch
drop make
replace price = 99 in 1
display c(changed)
restore
display price[1] " " c(k) " " c(changed)
* options
restore, not preserve
preserve, nonsense
preserve x
preserve in 1
restore in 1
