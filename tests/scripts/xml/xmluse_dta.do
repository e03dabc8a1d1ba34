* xmluse reads dataset XML written by hand: references decoded to UTF-8,
* an entity decoded once, short and long observations, skipped entries
* messages name the whole path: a wide line keeps them on one line
set linesize 255
xmluse xmlfiles/hand
program xmlshow
    di "N=" _N
    foreach v of varlist _all {
        di "`v' `: type `v'' `: format `v'' [`: value label `v''] [`: variable label `v'']"
    }
end
xmlshow
list
label list
char list
di "`: sortedby'"
di "`: data label'"
* a loaded dataset must be cleared first; options of workbooks are noted
xmluse xmlfiles/hand
xmluse xmlfiles/hand, clear firstrow sheet(a) cells(A1:B2) missing nocompress
* a value-label set that exists already is kept
drop _all
label drop _all
label define kind 1 "one"
xmluse xmlfiles/hand, doctype(dta)
label list kind
* with clear, a failure leaves the data in memory, their value labels and
* S_FN as they were
xmluse xmlfiles/badclose, clear
xmlshow
di "[`c(filename)'] [$S_FN]"
xmluse xmlfiles/noattr, clear
xmluse xmlfiles/badtype, clear
xmluse xmlfiles/nolabel, clear
xmlshow
label list kind
generate mark = 10 * _n
foreach f in "nosuch," "hand, doctype(excel)" "hand, doctype(csv)" "badclose," "book, cells(C4:B2)" "book, cells(A1B2)" {
    capture noisily xmluse xmlfiles/`f' clear
    display _rc ": " _N " " mark[_N] " [$S_FN]"
}
* without clear the dataset was empty: a failure leaves nothing of the read
drop _all
xmluse xmlfiles/badclose
xmlshow
* malformed attributes are reported and dropped; parsing goes on
xmluse xmlfiles/badattr, clear
list
* what is not dataset XML
xmluse xmlfiles/plain, clear
xmluse xmlfiles/hand, clear doctype(excel)
xmluse xmlfiles/hand, clear doctype(csv)
xmluse xmlfiles/nosuch, clear
xmluse xmlfiles/hand, clear bogus
