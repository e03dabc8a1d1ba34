* import delimited on the files users have: marks, encodings, bad bytes,
* quotes never closed, NUL bytes, reserved headings, wide lines (what
* pandas.read_csv reads of the same files is asserted)
local f ../../fixtures/delimited
* a UTF-8 byte-order mark is no part of the first field: 2 observations of
* numbers, and a heading with no hidden character (pandas: 2 rows; name val)
import delimited "`f'/bom_numbers.csv", clear
assert _N == 2 & v1[1] == 1 & v2[2] == 4
import delimited "`f'/bom_names.csv", clear
describe
assert `"`: variable label name'"' == ""
* the same on the path that splits the file itself
import delimited "`f'/bom_names.csv", rowrange(1:9) clear
assert `"`: variable label name'"' == "" & val[2] == 2
* UTF-16 with its mark is read as UTF-16 without encoding(), either order
* (two rows of text: varnames(nonames) keeps the first as data)
import delimited "`f'/utf16le.csv", varnames(nonames) clear
list
assert v1[2] == "Ä" & v2[2] == "B"
import delimited "`f'/utf16be.csv", varnames(nonames) clear
assert _N == 2 & v1[2] == "Ä" & v2[2] == "B"
* bytes that are no UTF-8 in a file read as UTF-8 are kept, with a note
import delimited "`f'/latin1_bytes.csv", clear
import delimited "`f'/latin1_bytes.csv", rowrange(2) clear
* and read as the encoding given, without it
import delimited "`f'/latin1_bytes.csv", encoding(ISO-8859-1) clear
assert name[1] == "café"
* a quote never closed is refused, naming the line where it opened, and the
* data in memory stay (pandas: EOF inside string starting at row 1)
drop _all
set obs 3
generate k = _n
import delimited "`f'/unclosed.csv", clear
import delimited "`f'/unclosed.csv", bindquote(strict) clear
import delimited "`f'/unclosed.csv", rowrange(1:3) clear
assert _N == 3 & k[3] == 3
* without binding the quote is an ordinary character
import delimited "`f'/unclosed.csv", bindquote(nobind) clear
list
* a NUL byte ends the text of its field, with a note (pandas: x)
import delimited "`f'/nul_field.csv", clear
assert b[1] == "x" & b[2] == "zz"
* headings that make no name a variable may have give v#, the heading its
* label, as any heading that is no name does
import delimited "`f'/reserved_heads.csv", clear
describe
assert _N == 2 & v2[1] == 2 & v14[2] == 29
import delimited "`f'/reserved_heads.csv", stringcols(2) clear
assert v2[2] == "17"
* the form insheet is typed in
import delimited using "`f'/bom_numbers.csv", clear
assert _N == 2
* a row of names past the data is refused
import delimited "`f'/bom_names.csv", varnames(9999) clear
import delimited "`f'/bom_names.csv", varnames(2) clear
assert _N == 1 & a[1] == "b" & v2[1] == 2

* Lines wider than the variables there may be: refused at the field that
* is one too many, on every path; a column range keeps its fields only.
trelm:
fh = fopen("imd_wide.csv", "w")
fput(fh, "a," + (4998 * "7,") + "7")
fput(fh, char(34) + "x,y" + char(34) + ",2," + (4997 * "3,") + "9")
fput(fh, "5,6")
fclose(fh)
end
display c(maxvar)
import delimited imd_wide.csv, clear
import delimited imd_wide.csv, bindquote(strict) clear
import delimited imd_wide.csv, rowrange(2:3) clear
* the first two columns of the three lines, and the last of the first
import delimited imd_wide.csv, colrange(1:2) clear
list
assert v1[2] == "x,y" & v2[1] == 7 & v2[2] == 2 & v2[3] == 6
import delimited imd_wide.csv, colrange(5000) varnames(nonames) clear
list
import delimited imd_wide.csv, colrange(2:3) delimiter(",", collapse) clear
assert _N == 3 & v1[1] == 7 & v1[2] == 2 & v1[3] == 6 & v2[2] == 3
shell rm -f imd_wide.csv
