* how insheet reads fields and chooses storage types
shell rm -f insfields_*.dta
* quoted fields hold delimiters and line ends; two quotes inside stand for one; quoted text is not trimmed
insheet using insheet/quotes.csv
list, noobs
assert note[1] == `"a"b"' & note[2] == "  kept  " & text[2] == "two lines" & text[3] == "trimmed"
assert text[4] == `"q"""' & note[4] == "" & text[5] == "x y"
assert note[2] == "kept"
* every numeric type and strings as wide as their longest field; ., .a to .z and empty fields say nothing of the type; a field of blanks makes a string
insheet using insheet/types.csv, clear
list, noobs
quietly save insfields_types
describe using insfields_types, nodate
* double makes non-integer columns double, as does a default type of double; nodouble keeps float then
insheet using insheet/types.csv, clear double
quietly save insfields_types, replace
describe using insfields_types, nodate
set type double
insheet using insheet/types.csv, clear
quietly save insfields_types, replace
describe using insfields_types, nodate
insheet using insheet/types.csv, clear nodouble
quietly save insfields_types, replace
describe using insfields_types, nodate
set type float
* a field keeps 2045 bytes, 244 under versions before 13
insheet using insheet/long.csv, clear
quietly save insfields_long
describe using insfields_long, nodate
version 12: insheet using insheet/long.csv, clear
quietly save insfields_long, replace
describe using insfields_long, nodate
shell rm -f insfields_*.dta
