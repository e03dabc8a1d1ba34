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
* label passes its caller's version on: under version 5, typed or from a
* program of that version, it writes what _label writes, and that reads back.
version 5: label save quotes using labelsave_old5, replace
type labelsave_old5.do
program define save5
	version 5
	label save quotes using labelsave_prog5, replace
end
save5
type labelsave_prog5.do
program drop save5
label drop quotes
run labelsave_old5
label list quotes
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
* Texts that macro expansion or the tokenizer would change come back
* unchanged: dollars, back-quotes alone, at the end or after backslashes,
* nested compound quotes, a plain quote, line ends.
label drop _all
local bs = char(92)
local nl = char(10)
label define odd 1 "\$HOME" 2 "a`bs'\`b" 3 `"`"x"' and `"y"'"' 4 "it\`s" 5 "end\`"
label define odd 6 "\`" 7 "c`bs'`bs'\$x" 8 "x`bs'`bs'y" 9 `"say "hi""' 10 "tail`bs'", add
label define odd 11 "two`nl'lines`bs'`nl'" 12 "\$`bs'" 13 "\`\`", add
label list odd
label save odd using labelsave_odd
type labelsave_odd.do
label drop _all
quietly do labelsave_odd
label list odd
* A text with a plain quote and compound quotes that do not pair up fits
* no quoting: the save is refused and no file is left.
set obs 1
generate s = "q" + char(34) + " and " + char(96) + char(34)
encode s, generate(n)
label save n using labelsave_bad
confirm file labelsave_bad.do
drop _all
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
