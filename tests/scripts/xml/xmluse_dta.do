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
* failures leave no data behind
xmluse xmlfiles/badclose, clear
xmlshow
di "[`c(filename)'] [$S_FN]"
xmluse xmlfiles/noattr, clear
xmluse xmlfiles/badtype, clear
xmluse xmlfiles/nolabel, clear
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
