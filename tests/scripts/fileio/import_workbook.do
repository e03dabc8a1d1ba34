* import workbook: a book written by openpyxl read back cell for cell
local f ../../fixtures/import
import workbook "`f'/book.xlsx", sheet("Data") firstrow
describe
list
run "`f'/expect_book.do"
* the first sheet when none is named; without firstrow the names are the
* columns' letters and the first row is data
import workbook "`f'/book.xlsx", clear
describe, short
list in 1/2
* using before the file name, as import delimited takes it
import workbook using "`f'/book.xlsx", sheet("Data") firstrow clear
describe, short
* a sheet name holding quotes, and a range inside the used cells
import workbook "`f'/book.xlsx", sheet(`"It's "odd""') cellrange(B3:C4) firstrow clear
list
run "`f'/expect_odd.do"
import workbook "`f'/book.xlsx", sheet(`"It's "odd""') clear
list
* a sheet without cells gives no variables
import workbook "`f'/book.xlsx", sheet("Empty") clear
describe, short
* every column as text
import workbook "`f'/book.xlsx", sheet("Data") firstrow allstring clear
describe
list
* the case of names from the first row
import workbook "`f'/book.xlsx", sheet("Data") cellrange(A1:B2) firstrow case(upper) clear
list
import workbook "`f'/book.xlsx", sheet("Data") cellrange(A1:B2) firstrow case(lower) clear
list
import workbook "`f'/book.xlsx", sheet("Data") cellrange(A1:B2) firstrow case(preserve) clear
list
* a binary workbook (.xls): a column of dates and a date with time of day
import workbook "../../fixtures/xl/book.xls", sheet("data") firstrow clear
describe
list
* the importcase setting, when case() is not given
set importcase upper
import workbook "`f'/book.xlsx", sheet("Data") cellrange(A1:B2) firstrow clear
list
import workbook "`f'/book.xlsx", sheet("Data") cellrange(A1:B2) clear
list
set importcase cmddefault
* one column
import workbook "`f'/book.xlsx", sheet("Data") cellrange(D1:D4) firstrow clear
* Refusals: nothing changes.
import workbook "`f'/book.xlsx", sheet("Data")
import workbook "`f'/book.xlsx", sheet("Nope") clear
import workbook "`f'/book.xlsx", cellrange(B3) clear
import workbook "`f'/book.xlsx", cellrange(C4:B3) clear
import workbook "`f'/book.xlsx", cellrange(3B:C4) clear
import workbook "`f'/book.xlsx", cellrange(F10:G12) clear
import workbook "`f'/book.xlsx", case(upper) clear
import workbook "`f'/book.xlsx", firstrow case(title) clear
import workbook "`f'/nosuch.xlsx", clear
import workbook "`f'/people.csv", clear
import workbook `f'/book.xlsx extra, clear
import workbook , clear
list
