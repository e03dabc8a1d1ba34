* _append reads every release and byte order, long strings included
_append using ../../fixtures/dta/r118_lsf
_append using ../../fixtures/dta/r118_msf
_append using ../../fixtures/dta/r117_msf
_append using ../../fixtures/dta/r114_msf
list make price ratio foreign note, compress
* update fills an empty strL from the file's strings and keeps another
drop _all
label drop _all
set obs 2
generate str18 make = "AMC Concord"
replace make = "Ford Fiesta" in 2
generate byte foreign = 0
generate strL note = ""
replace note = "kept" in 2
sort foreign make
_merge foreign make using ../../fixtures/dta/r118_lsf, update keep(note) tabulate(t)
display "`t'"
list make foreign note _merge
* a failed run puts the strings back: the first key is updated before the
* duplicates of the second stop the run
drop _all
set obs 3
generate id = _n
replace id = 2 in 3
generate strL note = "from the file " + string(_n)
sort id
quietly save append_files_dup, replace
drop _all
set obs 2
generate id = _n
generate strL note = ""
replace note = "master" in 2
sort id
_merge id using append_files_dup, update replace uniqusing
list
* strL keys are refused, on one side or both
sort note
quietly save append_files_dup, replace
_merge note using append_files_dup
* uniqmaster reads the master's strL keys as texts: distinct ones reach
* the same refusal, repeated ones are found first
_merge note using append_files_dup, uniqmaster
replace note = "master" in 1
sort note
_merge note using append_files_dup, uniqmaster
erase append_files_dup.dta
