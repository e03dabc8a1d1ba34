* describe using shows what a dataset file holds without loading it
describe using ../../fixtures/dta/r118_lsf, short nodate
display r(N) " " r(k) " " r(width)
describe using ../../fixtures/dta/r118_lsf
* the other byte order and the older releases describe alike
describe using ../../fixtures/dta/r118_msf.dta, nodate
describe using ../../fixtures/dta/r117_msf, short
describe using "../../fixtures/dta/r117_lsf.dta", short nodate
describe using ../../fixtures/dta/r114_msf, detail
describe using ../../fixtures/dta/r114_lsf, short detail
* names wider than their columns, a file without observations
describe using ../../fixtures/dta/long118
describe using ../../fixtures/dta/empty118, short
* names and patterns before using select variables of the file, in file order
describe foreign ma* using ../../fixtures/dta/r118_lsf
describe w~ r?tio note using ../../fixtures/dta/r118_lsf, nodate
describe price using ../../fixtures/dta/r118_lsf, short
describe mpg using ../../fixtures/dta/r118_lsf
describe Make using ../../fixtures/dta/r118_lsf
describe pr using ../../fixtures/dta/r118_lsf
describe ~e~ using ../../fixtures/dta/r118_lsf
describe z* using ../../fixtures/dta/r118_lsf
* the varlist option posts the names and the sort order
describe using ../../fixtures/dta/r114_msf, short varlist
display "`r(varlist)' | `r(sortlist)'"
describe using ../../fixtures/dta/empty118, short varlist
display "[`r(varlist)'] [`r(sortlist)']"
* the data are never read: damage past the descriptors does not matter
describe using ../../fixtures/dta/bad_truncated_data, short
describe using ../../fixtures/dta/bad_vlabel_table, short
* files that are not readable datasets
describe using ../../fixtures/dta/bad_truncated_names
display r(N) " " r(k) " " r(width)
describe using ../../fixtures/dta/bad_typecode, short
describe using ../../fixtures/dta/bad_text
describe using ../../fixtures/dta/bad_release119
describe using ../../fixtures/dta/bad_byte119
describe using ../../fixtures/dta/nosuchfile
* syntax
describe using ../../fixtures/dta/r118_lsf, bogus
describe using
describe x y
describe
