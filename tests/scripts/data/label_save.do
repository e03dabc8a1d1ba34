* label save writes the sets as commands; running the file recreates them.
shell rm -f labelsave_*
label define yesno 1 "yes" 0 "no" .a "don't know"
label define quotes 1 `"a "quoted" word"' 2 "a \`back-quoted' word" -5 "minus five"
label save using labelsave_all
type labelsave_all.do
label save quotes using labelsave_one.txt
type labelsave_one.txt
* Without replace an existing file is kept.
label save yesno using labelsave_all
label save yesno using labelsave_all, replace
type labelsave_all.do
* The saved commands modify: they add to a set that exists.
label drop _all
label define yesno 2 "maybe" 1 "YES"
run labelsave_all
label list
quietly do labelsave_one.txt
label list quotes
* Older versions write the first 8 bytes in plain quotes.
version 5: _label save quotes using labelsave_old, replace
type labelsave_old.do
* Nothing to save gives an empty file.
label drop _all
label save using labelsave_none
type labelsave_none.do
* Errors.
label define yesno 1 "yes"
label save nosuch using labelsave_x
label save yesno
label save yesno using
label save yesno using labelsave_x, bogus
label save yesno using /proc/labelsave
* Sets grown label by label go into a dataset file and come back whole.
label drop _all
set obs 3
generate x = _n
forvalues i = 1/40 {
	label define grown `i' "label `i'", add
}
label define grown 2 "" 3 "three", modify
label values x grown
tempfile f
quietly save `f'
label drop _all
use `f', clear
label list
list
shell rm -f labelsave_*
