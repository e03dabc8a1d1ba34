* _export_delimited writes the data as delimited text
shell rm -f export_delimited_*
set obs 2
gen str3 s = "a,b"
replace s = `"q"t"' in 2
gen x = 1.5
replace x = . in 2
_export_delimited s x using export_delimited_o.csv
type export_delimited_o.csv
* an existing file is kept unless replace is given
_export_delimited s x using export_delimited_o.csv
type export_delimited_o.csv
_export_delimited x s using export_delimited_o, replace
type export_delimited_o.csv
* the extension .csv is added only when the name has none
_export_delimited x using export_delimited_o.txt
type export_delimited_o.txt
* more types, a missing letter and a long string
set obs 3
replace s = "x;y" in 3
gen float f = 1/3
gen long l = 123456 in 1/2
replace l = .a in 3
gen strL L = `"he said "hi""'
replace L = "p;q" in 2
_export_delimited using export_delimited_o, replace
type export_delimited_o.csv
* delimiters
_export_delimited using export_delimited_o, replace delimiter(";")
type export_delimited_o.csv
_export_delimited using export_delimited_o, replace delim(";") noexceldquotes
type export_delimited_o.csv
_export_delimited s L f using export_delimited_o, replace tab
type export_delimited_o.csv
_export_delimited using export_delimited_o, replace comma delim()
type export_delimited_o.csv
* quoting: always, never
_export_delimited using export_delimited_o, replace quote nonames
type export_delimited_o.csv
_export_delimited using export_delimited_o, replace noquote
type export_delimited_o.csv
_export_delimited using export_delimited_o, replace quote noquote nonames
type export_delimited_o.csv
* display formats, if and in; the decimal point is always a period
format f %9.2f
set dp comma
_export_delimited f l using export_delimited_o if l < . in 2/3, replace datafmt
type export_delimited_o.csv
_export_delimited f using export_delimited_o, replace
type export_delimited_o.csv
set dp period
_export_delimited x using export_delimited_o if x < 0, replace
type export_delimited_o.csv
_export_delimited x using export_delimited_o if x < 0, replace nonames
shell wc -c < export_delimited_o.csv
* what is refused
_export_delimited using export_delimited_o, replace tab comma
_export_delimited using export_delimited_o, replace delim(";") comma
_export_delimited using export_delimited_o, replace delim(";") tab
_export_delimited using export_delimited_o, replace delim(";;")
_export_delimited using export_delimited_o, replace bogus
_export_delimited x
_export_delimited x [fw=l] using export_delimited_o, replace
_export_delimited nosuchvar using export_delimited_o, replace
_export_delim x using export_delimited_o, replace
type export_delimited_o.csv
* a line end inside a value is quoted, in strings, labels and strLs, so
* that a reader keeps the rows: insheet reads two rows back (a line end
* inside quotes as a blank)
drop _all
set obs 2
generate str12 s = "one" + char(10) + "two" in 1
replace s = "cr" + char(13) + char(10) + "lf" in 2
generate n = _n
local brk = "lab" + char(13) + "el"
label define brk 1 "`brk'" 2 "plain"
label values n brk
generate strL L = "long" + char(10) + "text"
_export_delimited using export_delimited_o, replace
shell sed 's/\r/<CR>/g' export_delimited_o.csv
insheet using export_delimited_o.csv, clear names
list
erase export_delimited_o.csv
erase export_delimited_o.txt
* every double and float is written as the shortest text that reads back
* as it: 8.3, 8.8 and 9.3 as typed, never with a digit the value does not
* need (0.1 + 0.2 needs all seventeen)
drop _all
input double d float f
8.3 8.3
8.8 8.8
9.3 9.3
.1 1e-30
-2.5 16777217
end
replace d = 0.1 + 0.2 in 4
_export_delimited using export_delimited_o.csv, replace
type export_delimited_o.csv
import delimited export_delimited_o.csv, asdouble clear
assert d == cond(_n == 1, 8.3, cond(_n == 2, 8.8, cond(_n == 3, 9.3, cond(_n == 4, 0.1 + 0.2, -2.5))))
assert float(f) == float(cond(_n == 1, 8.3, cond(_n == 2, 8.8, cond(_n == 3, 9.3, cond(_n == 4, 1e-30, 16777216)))))
erase export_delimited_o.csv
* a double or float needing more digits than its 18-column format holds
* is written with every digit that reads back to the same value: 1,200
* doubles and their floats from 1e-20 to 1e20 come back bit for bit
drop _all
set obs 1200
set seed 11
generate double d = (runiform() - .5) * 10^(40*runiform() - 20)
replace d = 123456789012345678 in 1
replace d = -1.08906510408543e-13 in 2
replace d = 1/3 in 3
replace d = .b in 4
replace d = .1 in 5
generate float f = d
_export_delimited d f using export_delimited_o.csv, replace
shell sed -n '2,6p' export_delimited_o.csv
* read back as doubles, then the same values made again to compare with
insheet using export_delimited_o.csv, clear double
set seed 11
generate double d0 = (runiform() - .5) * 10^(40*runiform() - 20)
replace d0 = 123456789012345678 in 1
replace d0 = -1.08906510408543e-13 in 2
replace d0 = 1/3 in 3
replace d0 = .b in 4
replace d0 = .1 in 5
generate float f0 = d0
count if d != d0
count if float(f) != f0
erase export_delimited_o.csv
* a zero is 0 and a negative zero -0 whatever was written before it (the
* text of 9.3, 12.3, -1.5, .d or .b once left a zero empty or "-"):
* pandas.read_csv reads h and z as numbers, the zeros as 0
drop _all
set obs 4
generate float h = 9.3
generate double z = 0
replace h = 12.3 in 2
replace h = 0 in 4
_export_delimited using export_delimited_z.csv, replace
type export_delimited_z.csv
drop _all
set obs 8
generate double x = cond(mod(_n, 2), -0, .)
replace x = -1.5 in 2
replace x = 12.3 in 4
replace x = .d in 6
replace x = .b in 8
generate float y = x
_export_delimited using export_delimited_z.csv, replace
type export_delimited_z.csv
* a text with a blank at either end is in quotes, which keep the blanks for
* the readers that take them off a field (pandas keeps them either way)
drop _all
set obs 3
generate str8 s = cond(_n == 1, " lead", cond(_n == 2, "trail ", " "))
_export_delimited using export_delimited_z.csv, replace
type export_delimited_z.csv
import delimited export_delimited_z.csv, clear
assert s == cond(_n == 1, " lead", cond(_n == 2, "trail ", " "))
* a strL ends at a NUL byte it holds, which a text file cannot hold, noted
generate strL t = "a" + char(0) + "b"
replace t = "whole" in 2
_export_delimited using export_delimited_z.csv, replace
type export_delimited_z.csv
erase export_delimited_z.csv
