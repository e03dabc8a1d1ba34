* odbc load: each value arrives as the database holds it, or with a note
_dsasys Kmax 300
set odbcmgr unixodbc
* integers of 64 bits; a double holds 2^53 + 1 and 2^63 - 1 only rounded
odbc load, table(ints) dsn(values) clear
describe
format a %21.0f
list
* values that all fit a long, an int and a byte keep those types
odbc load, table(fits) clear
describe
list
* a column of no declared type is typed from its values, in either order
odbc load, table(mix) clear
describe
list
odbc load, table(order2) clear
describe
list
* a condition compiled for a number is compiled again once the column is
* text, and refused
odbc load if a > 1, table(mix) clear
describe, short
* a text longer than the buffer of a number, bound or read piece by piece
odbc load, table(wordy) clear
describe
display a[1] "  " strlen(a[3]) "  " b[3]
odbc load, table(wordylong) clear
describe
display a[1] "  " strlen(a[2]) "  " a[3]
* a timestamp keeps its milliseconds; a finer fraction is rounded
odbc load, table(stamps) clear
format ts %tcCCYY-NN-DD_HH:MM:SS.sss
list
version 9: odbc load, table(stamps) clear
list
* dates and times from their text: a time keeps its fraction, a date drops
* a time of day with a note, and text that is no date or time is missing;
* a number is the %td day or %tc time odbc insert wrote
odbc load, table(clocks) clear
format tm %tcHH:MM:SS.sss
format ts %tcCCYY-NN-DD_HH:MM:SS.sss
list
* the other numeric types: text where a number was declared
odbc load, table(kinds) clear
describe
list
* types the driver calls text by their declared names: decimal and numeric
* columns are numbers, big integers text with a note naming the option that
* loads them as numbers
odbc load, table(declared) clear
describe
format dc %12.2f
list
odbc load, table(declared) bigintasdouble clear
describe
format b ub %20.0f
format dc %12.2f
list
* bigintasdouble takes negative values down to -2^53
odbc load, table(bigs) bigintasdouble clear
format b %21.0f
list
* bigintasdouble loads the whole numbers from -2^53 to 2^53 - 26, of signed
* and unsigned big integer columns, and refuses each beyond either end
foreach c in b u {
    foreach v in -9007199254740993 -9007199254740992 -9007199254740991 9007199254740965 9007199254740966 9007199254740967 9007199254740991 9007199254740992 9007199254740993 {
        capture noisily odbc load, exec("select `c' from edges where `c' = `v'") bigintasdouble clear
        if _rc == 0 {
            display "`c' " %21.0f `c'[1] "  " "`: type `c''"
        }
    }
}
* numbers beyond what a dataset holds
odbc load, table(reals) clear
format r %21.0g
list
* odbc insert: doubles go as doubles, whatever their size, by rows, in blocks
* and as literal statements (where twenty decimals would make 1e-30 zero);
* sqlite3 reads back what was written
drop _all
input double d byte b int i long l
1e300 1 1 1
-1e300 -127 -32767 -2147483647
. . . .
2.5 100 32740 2147483620
1e-30 0 0 0
end
odbc insert, table(nums) create dsn(scratch)
odbc insert, table(numsb) create block
version 10: odbc insert, table(numsl) create
local db : env ODBC_SCRATCH
local out : env HOME
local out `out'/readback.txt
shell sqlite3 "`db'/scratch.db" "select typeof(d), d, b, i, l from nums; select '--'; select typeof(d), d, b, i, l from numsb; select '--'; select typeof(d), d, b, i, l from numsl" > "`out'"
type "`out'"
