* the number texts insheet reads as numbers, to the bit, and those it keeps as text
set type double
insheet using insheet/numbers.csv, clear
foreach v of varlist _all {
capture confirm string variable `v'
if _rc == 0 {
display "`v' " "`:type `v''" " [" `v'[1] "]"
}
else {
display "`v' " "`:type `v''" " " %21x `v'[1]
}
}
set type float
* every style of line end, blank lines, a quoted field across lines and a string on the last line, which has no line end
insheet using insheet/ends.csv, clear
describe, short
list, noobs
assert note[2] == "two lines" & late[4] == "x" & missing(note[4])
* a NUL byte ends the text of its field but not the field
insheet using insheet/nul.csv, clear
list, noobs
describe b
