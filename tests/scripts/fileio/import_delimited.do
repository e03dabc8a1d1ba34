* import delimited: files written by pandas read back cell for cell
local f ../../fixtures/import
import delimited "`f'/people.csv", encoding(UTF-8)
list
run "`f'/expect_people.do"
import delimited "`f'/people_semi.csv", delimiter(";") encoding(UTF-8) clear
run "`f'/expect_people_semi.do"
* the delimiter found in the first line: semicolons here
import delimited "`f'/people_semi.csv", encoding(UTF-8) clear
run "`f'/expect_people_semi.do"
import delimited "`f'/people_latin1.csv", encoding(ISO-8859-1) clear
run "`f'/expect_people_latin1.do"
import delimited "`f'/people_macroman.csv", encoding(MacRoman) clear
run "`f'/expect_people_macroman.do"
import delimited "`f'/people_utf16.csv", encoding(UTF-16) clear
run "`f'/expect_people_utf16.do"
* a line end inside quotes stays in the field as written, bound strictly or
* loosely (pandas and R keep it too)
import delimited "`f'/lines.csv", bindquote(strict) encoding(UTF-8) clear
run "`f'/expect_lines.do"
import delimited "`f'/lines.csv", encoding(UTF-8) clear
run "`f'/expect_lines.do"
* without binding and with the quotes kept, the fields as they stand
import delimited "`f'/quotes.csv", bindquote(nobind) stripquote(no) varnames(nonames) encoding(UTF-8) clear
list
import delimited "`f'/quotes.csv", bindquote(nobind) stripquote(no) varnames(1) encoding(UTF-8) clear
run "`f'/expect_quotes_kept.do"
* the file read as Latin-1 that is UTF-8: every byte a character
import delimited "`f'/people.csv", colrange(4) encoding(ISO-8859-1) clear
list

* The splitting options over a small file made here.
tempname h
file open `h' using "t.txt", write text replace
file write `h' `"n|q;;w"' _n
file write `h' `"1|"a;b";;7"' _n
file write `h' `"2|"say ""x"""|;8"' _n
file write `h' `"3||;9;extra"' _n
file close `h'
* a set of characters; runs of them as one
import delimited "t.txt", delimiter("|;") encoding(UTF-8) clear
list
import delimited "t.txt", delimiter("|;", collapse) encoding(UTF-8) clear
list
* one string of two characters
import delimited "t.txt", delimiter(";;", asstring) encoding(UTF-8) clear
list
* quotes taken out everywhere, or kept
import delimited "t.txt", delimiter("|") stripquote(yes) encoding(UTF-8) clear
list
import delimited "t.txt", delimiter("|") stripquote(no) encoding(UTF-8) clear
list
* a custom string holding a double quote, and a tab written \t
file open `h' using "q.txt", write text replace
file write `h' `"a"b"' _n
file write `h' `"1"2"' _n
file write `h' "x" _tab "y" _n
file close `h'
import delimited "q.txt", delimiter(`"""') varnames(1) encoding(UTF-8) clear
list in 1
assert a[2] == "x" + char(9) + "y" & b[2] == .
file open `h' using "tb.txt", write text replace
file write `h' "a b" _tab "c,d" _n
file write `h' "1" _tab "2" _n
file close `h'
import delimited "tb.txt", delimiter("\t") varnames(nonames) encoding(UTF-8) clear
list
import delimited "tb.txt", delimiter(tab) encoding(UTF-8) clear
list

* Names: from a row, none, the case kept or made upper.
file open `h' using "n.csv", write text replace
file write `h' "title line" _n
file write `h' "Id,Long Name,x" _n
file write `h' "1,2,3" _n
file write `h' "4,5,6" _n
file write `h' "007,8.5,abc" _n
file close `h'
import delimited "n.csv", varnames(2) encoding(UTF-8) clear
describe
import delimited "n.csv", varnames(2) case(preserve) encoding(UTF-8) clear
describe, short
list, noobs
import delimited "n.csv", varnames(2) case(upper) encoding(UTF-8) clear
list, noobs
import delimited "n.csv", varnames(nonames) rowrange(3) encoding(UTF-8) clear
list
* rows and columns counted in the file, the names row among them
import delimited "n.csv", varnames(2) rowrange(4:5) colrange(2:3) encoding(UTF-8) clear
list
import delimited "n.csv", varnames(2) rowrange(:3) colrange(:1) encoding(UTF-8) clear
list
* forced types: a column as text keeps its digits as written; a text in a
* column forced to numbers is missing
import delimited "n.csv", varnames(2) stringcols(1) numericcols(3) encoding(UTF-8) clear
describe
list
* each text that is no number is counted: not the names, an empty field
* or a missing value
file open `h' using "tn.csv", write text replace
file write `h' "name,v" _n "ann,1" _n "bob,." _n ",3" _n "carl,x4" _n
file close `h'
import delimited "tn.csv", numericcols(1 2) encoding(UTF-8) clear
list
* precision
import delimited "n.csv", varnames(2) asdouble encoding(UTF-8) clear
describe longname
import delimited "n.csv", varnames(2) asfloat encoding(UTF-8) clear
describe longname

* Refusals: nothing changes. Changed data need clear.
import delimited "t.txt", delimiter("|") encoding(UTF-8) clear
import delimited "n.csv", encoding(UTF-8)
replace q = "changed" in 1
import delimited "n.csv", encoding(UTF-8)
import delimited "nosuch.csv", encoding(UTF-8) clear
import delimited "n.csv", delimiter(colon) clear
import delimited "n.csv", delimiter(",", sideways) clear
import delimited "n.csv", bindquote(loose) clear
import delimited "n.csv", stripquote(maybe) clear
import delimited "n.csv", varnames(0) clear
import delimited "n.csv", varnames(first) clear
import delimited "n.csv", case(lower) clear
import delimited "n.csv", asfloat asdouble clear
import delimited "n.csv", rowrange(5:2) clear
import delimited "n.csv", colrange(0:2) clear
import delimited "n.csv", rowrange(a) clear
import delimited "n.csv", stringcols(0) clear
import delimited "n.csv", encoding(UTF-32) clear
import delimited "n.csv", colrange(9) varnames(2) encoding(UTF-8) clear
import delimited n.csv extra, clear
import delimited "n.csv", frob clear
* insheet's own refusal, after the data were put aside: they come back
file open `h' using "e.csv", write text replace
file close `h'
import delimited "e.csv", encoding(UTF-8) clear
import delimited "e.csv", delimiter(";", collapse) encoding(UTF-8) clear
import delimited
import delimited "n\$x.csv", clear
list
import
import frob "n.csv"
* a name holding a dollar sign
copy n.csv "n\$x.csv"
import delimited "n\$x.csv", varnames(2) encoding(UTF-8) clear
erase "n\$x.csv"
erase t.txt
erase q.txt
erase tb.txt
erase n.csv
erase tn.csv
erase e.csv
