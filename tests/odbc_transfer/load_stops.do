* a load that stops, whatever stops it, leaves the data in memory as they
* were: under clear the data before the command, else no data at all
set odbcmgr unixodbc
odbc load, table(seq) dsn(test) clear
label define half 1 "one"
label values half half
save before
* The data in memory are those of before.dta, unchanged.
program define same
    display "`c(filename)'  changed " c(changed) "  N " _N "  k " c(k)
    assert n == _n & half == _n / 2
    assert "`: value label half'" == "half"
end
* a row the driver cannot fetch (SQLite fails on the third), by columns bound
* and read piece by piece
local rows with recursive r(n) as (select 1 union all select n + 1 from r where n < 5)
odbc load, exec("`rows' select n, case when n = 3 then abs(-9223372036854775807 - 1) else n end as v from r") dsn(stepped) clear
same
odbc load, exec("`rows' select n, cast(n as text) as t, case when n = 3 then abs(-9223372036854775807 - 1) else n end as v from r") clear
same
* the same error when the statement runs
odbc load, exec("`rows' select n, case when n = 3 then abs(-9223372036854775807 - 1) else n end as v from r") dsn(test) clear
same
* a value that cannot be stored in the second row
odbc load, table(big) bigintasdouble clear
same
* more rows than the dataset may hold
odbc load, exec("with recursive r(n) as (select 1 union all select n + 1 from r where n < 1500) select n from r") clear
same
* more columns than the dataset may hold variables
local cols select 1 as c1
forvalues i = 2/121 {
    local cols `cols', `i' as c`i'
}
odbc load, exec("`cols'") clear
same
* a name in the list that no variable can take, a name given twice, a
* condition that names no variable
odbc load _b = n, table(seq) clear
same
odbc load n n, table(seq) clear
same
odbc load if nosuch > 1, table(seq) clear
same
* a statement the database refuses, a table it does not have
odbc load, exec("select nonsense from") clear
same
odbc load, table(nosuch) clear
same
* a complete load takes the place of the data, which are no longer those of
* a file; the value labels stay as a clear leaves them
odbc load, table(seq) clear
display "`c(filename)'  changed " c(changed) "  N " _N "  k " c(k)
label list half
* with no data in memory, a load that stops leaves none
drop _all
odbc load, exec("`rows' select n, case when n = 3 then abs(-9223372036854775807 - 1) else n end as v from r") dsn(stepped)
describe, short
odbc load, table(big) bigintasdouble
describe, short
