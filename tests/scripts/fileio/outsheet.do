* outsheet writes a line of names, then values separated by tabs
shell rm -f outsheet_*
set obs 3
gen x = 1
replace x = . in 2
replace x = .a in 3
gen str4 s = "ab"
replace s = "  cd" in 2
replace s = `"say "hi""' in 3
outsheet using outsheet_a
type outsheet_a.out
* quotes doubled inside quoted fields read back as one
insheet using outsheet_a.out, clear tab
list
* commas, another delimiter, no names, no quotes
replace s = "a;b" in 1
outsheet using outsheet_a, replace comma
type outsheet_a.out
outsheet using outsheet_a, replace delim(";") nonames
type outsheet_a.out
outsheet using outsheet_a, replace noquote
type outsheet_a.out
* display formats, labels and a missing letter
format x %9.2f
set dp comma
outsheet x using outsheet_a, replace
type outsheet_a.out
set dp period
label define lx 1 "one" .a "not asked"
replace x = .a in 2
replace x = 1 in 1
format x %9.0g
label values x lx
outsheet x using outsheet_a, replace
type outsheet_a.out
outsheet x using outsheet_a, replace nolabel
type outsheet_a.out
outsheet x using outsheet_a.txt if x < .
type outsheet_a.txt
* what is refused
outsheet using outsheet_a, comma delimiter(;) replace
outsheet using outsheet_a, delimiter(";;") replace
outsheet using outsheet_a
outsheet using outsheet_a, replace bogus
outsheet x
outs x using outsheet_a, replace
* a strL value keeps its first 2,045 bytes, and those cut are counted:
* 70,000 and 2,046 bytes are cut, 2,045 and a short one are not
drop _all
set obs 4
generate strL s = 70000 * "a"
replace s = 2046 * "b" in 2
replace s = 2045 * "c" in 3
replace s = "d" in 4
generate n = _n
outsheet using outsheet_l, comma
import delimited outsheet_l.out, clear
generate len = strlen(s)
list len n, noobs
assert s[1] == 2045 * "a" & s[3] == 2045 * "c" & s[4] == "d"
* the cut never splits a UTF-8 character: one that would cross byte
* 2,045 is left out whole (é 2 bytes, € 3, 😀 4), one that ends there is kept
drop _all
set obs 5
generate strL s = 2044 * "a" + "é" in 1
replace s = 2043 * "a" + "€" + "x" in 2
replace s = 2042 * "a" + "😀" in 3
replace s = 2043 * "a" + "é" + "x" in 4
replace s = 2043 * "a" + "😀" in 5
generate n = _n
outsheet using outsheet_u, comma
import delimited outsheet_u.out, clear
generate len = strlen(s)
generate chars = ustrlen(s)
list len chars n, noobs
assert s[1] == 2044 * "a" & s[2] == 2043 * "a" & s[3] == 2042 * "a"
assert s[4] == 2043 * "a" + "é" & s[5] == 2043 * "a"
shell rm -f outsheet_*
