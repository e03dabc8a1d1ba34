* import workbook on the workbooks writers leave: date-times to the
* millisecond, formulas without a value, headings that cannot be names,
* sheets too big or damaged
local f ../../fixtures/xl
* a serial holds its second as a binary fraction: each clock value is the
* whole millisecond (05:06:03, not 05:06:02.999), times of day too
import workbook "`f'/times.xlsx", firstrow
list in 1/3
format t %tcCCYY-NN-DD_HH:MM:SS.sss
list t in 3
display t[1] == tc(04mar2021 05:06:03)
* a formula with no cached value (=C2*2 as openpyxl writes it) is missing
run "`f'/expect_times.do"
* openpyxl's own workbook (make-openpyxl): a formula's cached value is
* written empty, <v></v>, and reads as missing, not 0; dates and date-times
* stored as ISO text (t="d") are clock values to the millisecond
import workbook "`f'/peer.xlsx", firstrow clear
describe
format when %tcCCYY-NN-DD_HH:MM:SS.sss
list
display when[1] == tc(02jan2024 03:04:05) & when[2] == tc(31dec1999 23:59:59.500)
* headings that are reserved words, storage types or _cons get the
* column's letters; "1st" becomes a name by the heading rule
import workbook "`f'/reserved.xlsx", firstrow clear
describe
* an empty sheet with firstrow: no variables, no observations
import workbook ../../fixtures/import/book.xlsx, sheet("Empty") firstrow clear
describe, short
* Refusals: the data in memory stay as they were.
drop _all
set obs 2
generate keep = _n
* sheet("") names no sheet, nor does a name that expands to nothing
import workbook ../../fixtures/import/book.xlsx, sheet("") clear
import workbook ../../fixtures/import/book.xlsx, sheet("`nosuch'") clear
* more rows than observations are allowed, at once; a used range of every
* row and column
import workbook "`f'/tall.xlsx", clear
import workbook "`f'/tall.xlsx", firstrow clear
import workbook "`f'/huge.xlsx", clear
* a sheet whose part the package lacks, or whose relationship leads out of
* the package, is a damaged workbook: no sheet of it is read
import workbook "`f'/gone.xlsx", sheet("ok") clear
import workbook "`f'/escape.xlsx", sheet("ok") clear
list
* a range within those limits reads at once
import workbook "`f'/tall.xlsx", cellrange(A3801:A5000) clear
describe, short
count if missing(A)
display A[_N]
import workbook "`f'/huge.xlsx", cellrange(A1:C2) clear
list
* a sheet as wide as the variable limit loads whole, its columns compressed
* like any other sheet's
import workbook "`f'/wide.xlsx", clear
describe A DP, fullnames
list A B DP
* wider than the names one command takes: the columns are narrowed a part
* at a time, and every one narrows
drop _all
_dsasys Kmax 1000
import workbook "`f'/widest.xlsx", clear
describe A CV CW WB, fullnames
list A CV CW WB
local doubles 0
foreach v of varlist _all {
	if "`: type `v''" == "double" local doubles = `doubles' + 1
}
display c(k) " variables, " `doubles' " left double"
drop _all
_dsasys Kmax 120
