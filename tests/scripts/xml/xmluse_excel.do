* xmluse reads a worksheet of a SpreadsheetML workbook
set linesize 255
program xmlshow
    di "N=" _N
    foreach v of varlist _all {
        di "`v' `: type `v'' `: format `v''"
    }
end
* names from the first row: blanks become underscores, a bad name is
* replaced; dates become days, an unreadable date is missing
xmluse xmlfiles/book, firstrow missing
xmlshow
list
* without firstrow the heading row makes the columns strings
xmluse xmlfiles/book, clear
xmluse xmlfiles/book, clear allstring
xmlshow
list
* a string cell in a number column
xmluse xmlfiles/book, clear firstrow
xmluse xmlfiles/book, clear firstrow datestring missing nocompress
xmlshow
list
* another sheet, a sheet that is not there
xmluse xmlfiles/book, clear sheet(Second)
xmlshow
list
xmluse xmlfiles/book, clear sheet(Third)
xmlshow
* cell ranges
xmluse xmlfiles/book, clear cells(B2:C4) missing
xmlshow
list
xmluse xmlfiles/book, clear cells(A2:B4) firstrow missing
list
xmluse xmlfiles/book, clear cells(A4:F9) missing
list
xmluse xmlfiles/book, clear cells(C4:B2)
xmluse xmlfiles/book, clear cells(A0:B2)
xmluse xmlfiles/book, clear cells(A1B2)
* a reserved word in the heading row: refused, the data in memory kept
xmluse xmlfiles/reserved, clear firstrow
xmlshow
