* use varlist using file: the file's variables in file order, each once
program define sortof
    quietly save "`c(tmpdir)'/use_subset_sortof", replace
    quietly describe using "`c(tmpdir)'/use_subset_sortof", varlist
    display "`r(varlist)' | sorted by `r(sortlist)'"
end
set obs 3
generate a = 10 + _n
generate b = 20 + _n
generate c = 30 + _n
generate d = 40 + _n
char c[note1] c note
char b[note1] b note
char _dta[note1] the data
sort a b c
quietly save use_subset_abcd, replace
* the leading sort variables that were loaded stay sorted
use a c using use_subset_abcd, clear
list
sortof
use c a a using use_subset_abcd, clear
sortof
use b c using use_subset_abcd, clear
sortof
use a-c using use_subset_abcd, clear
sortof
use d b a using use_subset_abcd, clear
list
sortof
use _all using use_subset_abcd, clear
sortof
use (d c) using use_subset_abcd, clear
sortof
* characteristics of the dataset and of the variables loaded only
use a c using use_subset_abcd, clear
char list
* variable labels and value labels come with their variables
use weight foreign using ../../fixtures/dta/r118_lsf, clear
list
quietly save "`c(tmpdir)'/use_subset_labels", replace
describe using "`c(tmpdir)'/use_subset_labels", nodate
use weight foreign using ../../fixtures/dta/r118_lsf, clear nolabel
list
* names the file does not hold, and lists the parser refuses
use a nosuch using use_subset_abcd, clear
display c(N) " " c(k)
use c-a using use_subset_abcd, clear
use a* e* using use_subset_abcd, clear
use L.a using use_subset_abcd, clear
use a 5 using use_subset_abcd, clear
use a [fw=b] using use_subset_abcd, clear
use a = b using use_subset_abcd, clear
use a with using use_subset_abcd, clear
use a [] using use_subset_abcd, clear
display c(N) " " c(k)
* if and in keep some observations
use if c > 31 using use_subset_abcd, clear
list
use use_subset_abcd in 2/l, clear
list
use use_subset_abcd if a < 12 | a == 13 in 1/3, clear
list
use b d if b >= 22 in 2 using use_subset_abcd, clear
list
use d a using use_subset_abcd if a > 12, clear
list
* the range is checked against the file's N, the condition against its variables
use use_subset_abcd in 2/9, clear
display c(N) " " c(k)
use use_subset_abcd in -1/l, clear
use use_subset_abcd in 0, clear
use use_subset_abcd in 3/2, clear
use use_subset_abcd if nosuch > 1, clear
use a if d > 1 using use_subset_abcd, clear
use in 5/9 if nosuch using use_subset_abcd, clear
use if nosuch in 5/9 using use_subset_abcd, clear
use a in 5/9 if nosuch using use_subset_abcd, clear
use a if nosuch in 5/9 using use_subset_abcd, clear
use use_subset_abcd if a >, clear
use use_subset_abcd if (a > 1, clear
* the condition sees the file's N as _N; sums restart at the start of the range
use if _N == 3 using use_subset_abcd, clear
display c(N)
use if _n == _N using use_subset_abcd, clear
display c(N)
use a if sum(a) > 12 in 2/3 using use_subset_abcd, clear
list
* an empty file has no last observation
drop _all
set obs 0
generate x = 1
quietly save use_subset_empty, replace
use in 1/l using use_subset_empty, clear
use x in f using use_subset_empty, clear
use if x > 0 using use_subset_empty, clear
display c(N) " " c(k)
erase use_subset_abcd.dta
erase use_subset_empty.dta
