* describe using posts the same results in every release and byte order
foreach f in r118_lsf r118_msf r117_lsf r117_msf r114_lsf r114_msf {
    quietly describe using ../../fixtures/dta/`f', short varlist
    display "`f': " r(N) " " r(k) " " r(width) " [`r(varlist)'] [`r(sortlist)']"
}
* the results of the header stay when a later section fails
describe using ../../fixtures/dta/bad_typecode
display r(N) " " r(k) " " r(width)
describe using ../../fixtures/dta/bad_truncated_names
display r(N) " " r(k) " " r(width)
* without using, the empty dataset in memory is described
_describe
_describe, short
_describe x y, using
