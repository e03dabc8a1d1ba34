* import delimited on files R's write.csv and write.csv2 wrote
* (tests/fixtures/delimited_r/make-fixtures.R), read as pandas.read_csv
* reads them
local f ../../fixtures/delimited_r
* A field of 70,000 characters is kept whole, in a strL (pandas: 70000),
* on both paths.
import delimited "`f'/long.csv", clear
describe
assert strlen(txt[1]) == 70000 & txt[1] == 70000 * "a" & txt[2] == "b"
import delimited "`f'/long.csv", bindquote(strict) clear
assert strlen(txt[1]) == 70000 & txt[2] == "b"
* A bare NA in a column of numbers is a missing value, with a note naming
* the columns; in a column of text it stays text.
import delimited "`f'/na.csv", clear
describe
list
import delimited "`f'/na.csv", rowrange(1:) clear
assert x[1] == 1.5 & x[2] == . & k[1] == . & k[3] == 4 & s[2] == "NA"
* Every column text: a first row of distinct texts names the columns, with
* a note; varnames(nonames) reads it as data.
import delimited "`f'/text.csv", clear
list
import delimited "`f'/text.csv", varnames(nonames) clear
list
import delimited "`f'/text.csv", bindquote(strict) clear
assert a[1] == "x" & b[2] == "q" & _N == 2
* write.csv2: semicolons and decimal commas
import delimited "`f'/text2.csv", clear
list
* row names under an empty heading: that column gets v1
import delimited "`f'/rownames.csv", clear
list
