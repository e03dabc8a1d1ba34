* xmlsave writes dataset XML that xmluse reads back with every attribute
shell rm -f xs_*
set linesize 255
program xmlshow
    di "N=" _N " sorted by [`: sortedby'] label [`: data label']"
    foreach v of varlist _all {
        di "`v' `: type `v'' `: format `v'' [`: value label `v''] [`: variable label `v'']"
    }
end
input float x str10 s byte b double d long l int i
1 "a&b<c" 3 1.5 100000 -5
2.5 "it's <b>" . .a . 7
. "" -4 0.1 -2 .z
end
label define yn 1 "yes" 2 "no & <maybe>" .a "gone"
label define empty 1 ""
label values b yn
label variable x "the <x>"
label data "a 'data' label"
char _dta[note1] "a & b"
char x[unit] "kg"
format d %12.3f
format s %-10s
sort x s
xmlsave xs_d
di "$S_FN"
* the document: values escaped, doubles with 25 decimals, floats with 15
infix str200 line 1-200 using xs_d.xml, clear
list line if !strpos(line, "time_stamp"), noobs clean
xmluse xs_d, clear
xmlshow
list
label list
char list
* an existing file needs replace; the failed save leaves S_FN alone
xmluse xs_d, clear
xmlsave xs_e if b < ., legible
xmlsave xs_e, legible
di "$S_FN"
infix str200 line 1-200 using xs_e.xml, clear
list line if strpos(line, "<o ") | strpos(line, "<v ") | strpos(line, "nobs"), noobs clean
* a subset: listed variables, if and in; the sort order stops at the first variable left out
xmluse xs_d, clear
xmlsave s x using xs_f if x > 1 in 1/2
xmluse xs_f, clear
xmlshow
list
* the document type definition heads the document under dtd
xmluse xs_d, clear
xmlsave xs_g, dtd legible
infix str200 line 1-200 using xs_g.xml in 1/8, clear
list line, noobs clean
* a SpreadsheetML workbook: a heading row and a row per observation
xmluse xs_d, clear
xmlsave xs_w, doctype(excel)
type xs_w.xml
xmluse xs_w, clear firstrow
xmlshow
list
* a workbook's numbers are the shortest texts that read back as the
* values: no small value turns into 0, no huge one into 301 digits
drop _all
set obs 4
generate double d = 1e-10
replace d = 2/3 in 2
replace d = 1e300 in 3
replace d = -123456789.125 in 4
generate float f = 1e-10
replace f = 2/3 in 2
replace f = 1.5e38 in 3
replace f = 0.1 in 4
xmlsave xs_n, doctype(excel)
infix str200 line 1-200 using xs_n.xml, clear
list line if strpos(line, "Number"), noobs clean
xmluse xs_n, clear firstrow
assert d[1] == 1e-10 & d[2] == 2/3 & d[3] == 1e300 & d[4] == -123456789.125
assert float(f[1]) == float(1e-10) & float(f[2]) == float(2/3) & float(f[3]) == float(1.5e38) & float(f[4]) == float(0.1)
* what XML cannot hold: tab, line feed and carriage return travel as
* references, other control characters and bytes that are no part of a
* UTF-8 character are left out, in the values, labels and characteristics
drop _all
set obs 3
generate str20 s = "a" + char(27) + "b<&>" in 1
replace s = "café" + char(1) in 2
replace s = "bad" + char(200) + "x" in 3
generate str20 t = "x" + char(13) + char(10) + "y" + char(9) + "z" in 1
generate n = 1
local ctl = "one" + char(8) + char(13)
label define ctl 1 "`ctl'"
label values n ctl
label variable t "`ctl'"
char t[c] "`ctl'"
xmlsave xs_c
xmlsave xs_cw, doctype(excel)
infix str200 line 1-200 using xs_c.xml, clear
list line if strpos(line, "<v>") | strpos(line, "<label ") | strpos(line, "vlabel varname='t'") | strpos(line, "char name='c'"), noobs clean
xmluse xs_c, clear
generate ls = length(s)
generate lt = length(t)
list s ls lt
display length("`: variable label t'") " " length("`t[c]'") " " length("`: label ctl 1'")
xmluse xs_cw, clear firstrow
generate ls = length(s)
generate lt = length(t)
list s ls lt
* refusals
xmluse xs_d, clear
xmlsave xs_h, doctype(foo)
xmlsave xs_h, bogus
gen strL L = "long"
xmlsave x using xs_h
drop _all
xmlsave xs_h
set obs 1
xmlsave xs_h
gen y = 1
drop in 1
xmlsave xs_h
xmlsave y xs_h
shell rm -f xs_*
