* master keys 1 2 2 3 against using keys 2 2 2 4
set obs 4
generate id = 2
replace id = 4 in 4
generate u = _n*10
label variable u "from the using file"
label define ul 10 "ten" 40 "forty"
label values u ul
sort id
quietly save merge_u, replace
drop _all
label drop _all
set obs 4
generate id = _n
replace id = 2 in 3
replace id = 3 in 4
generate m = _n
sort id
_merge id using merge_u, tabulate(t)
display "`t'"
list
label list ul
* the six observations kept, keys 1 2 2 2 3 4: uniqusing refuses the
* using duplicates, nowarn pairs the three 2s quietly
drop u _merge
sort id
_merge id using merge_u, uniqusing
_merge id using merge_u, uniqmaster
_merge id using merge_u, nowarn _merge(how) tabulate(t)
display "`t'"
* an unsorted master, a bad _merge name, replace without update
drop u how
_merge id using merge_u
sort id
_merge id using merge_u, _merge(m)
_merge id using merge_u, _merge(1x)
_merge id using merge_u, replace
_merge id using merge_u, tabulate(abcdefghijklmnopqrstuvwxyz0123456)
_merge nosuch using merge_u
sort id m
_merge id m using merge_u
* an unsorted using file
drop _all
set obs 2
generate id = 3 - _n
quietly save merge_unsorted, replace
sort id
_merge id using merge_unsorted
* without keys observations match by number
drop _all
set obs 3
generate a = _n
quietly save merge_seq, replace
drop _all
set obs 2
generate b = _n * 100
_merge using merge_seq, tabulate(t)
display "`t'"
list
* nokeep leaves out the observations only the using file has; a long or a
* float against the other becomes double, a byte against an int an int
drop _all
set obs 2
generate id = _n
generate float f = 1.5
generate long l = 100000
generate int i = 1000
sort id
quietly save merge_types, replace
drop _all
set obs 1
generate id = 1
generate long f = 7
generate float l = 2.5
generate byte i = 1
sort id
_merge id using merge_types, nokeep
list
* the file's characteristics come with the run: a note the master lacks is
* numbered after the master's own, one it has is not repeated, and a
* characteristic the master already has keeps the master's text; with
* nonotes the file's notes stay behind and the rest still comes
drop _all
set obs 1
generate id = 1
char _dta[note1] shared
char _dta[note2] from the file
char _dta[note0] 2
char _dta[who] file
char id[unit] person
sort id
quietly save merge_notes, replace
foreach how in notes nonotes {
    drop _all
    set obs 1
    generate id = 1
    char _dta[note1] shared
    char _dta[note0] 1
    char _dta[who] master
    sort id
    quietly _merge id using merge_notes, `how'
    display "`how': `: char _dta[note0]' [`: char _dta[note1]'] [`: char _dta[note2]'] [`: char _dta[who]'] [`: char id[unit]']"
}
erase merge_notes.dta
erase merge_types.dta
erase merge_u.dta
erase merge_unsorted.dta
erase merge_seq.dta
