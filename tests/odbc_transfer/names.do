* names go out and come in as UTF-8 in every driver mode, and a column whose
* name no variable can take becomes var and the column number. (A name with
* a character beyond U+FFFF goes whole only through the ANSI entry points:
* unixODBC converts the W calls' UTF-16 for a driver without them as UCS-2.)
set odbcmgr unixodbc
local db : env ODBC_SCRATCH
local out : env HOME
local out `out'/names.txt
* The names of the variables in memory, on one line.
program define names
    local all
    foreach v of varlist _all {
        local all `all' `v'
    }
    display "`all'"
end
foreach mode in unicode ansi default {
    display "-- odbcdriver `mode'"
    set odbcdriver `mode'
    drop _all
    set obs 1
    generate größe = 1
    generate 日本 = 2
    generate ééééééééééééééééééééééééééééééé_ = 4
    odbc insert, table(names_`mode') create dsn(scratch)
    shell sqlite3 "`db'/scratch.db" "select name, hex(name) from pragma_table_info('names_`mode'')" > "`out'"
    type "`out'"
    odbc describe names_`mode'
    odbc load, table(names_`mode') clear
    names
    * the words no variable may be named, a column each, and names that
    * break the name rule, are too long, or repeat an earlier one
    file open sql using "`db'/reserved.sql", read
    file read sql line
    file close sql
    odbc load, exec(`"`line'"') dsn(test) clear
    names
    odbc load, exec(`"select 1 as "1st", 2 as "", 3 as "a-b", 4 as "p%q", 5 as "€uro", 6 as "str12", 7 as "abcdefghijklmnopqrstuvwxyzabcdefg", 8 as "abcdefghijklmnopqrstuvwxyzabcdef", 9 as "first name", 10 as first_name, 11 as var12, 12 as "12", 13 as 日本, 14 as "日本""') dsn(scratch) clear
    names
    odbc load, exec("select 1 as A, 2 as a, 3 as B") lowercase clear
    names
}
set odbcdriver ansi
drop _all
set obs 1
generate x𝄞 = 3
odbc insert, table(names_four) create dsn(scratch)
shell sqlite3 "`db'/scratch.db" "select name, hex(name) from pragma_table_info('names_four')" > "`out'"
type "`out'"
odbc load, table(names_four) clear
names
set odbcdriver unicode
* a name typed in the list that no variable can take ends the load
odbc load _n = A, exec("select 1 as A") clear
odbc load a a, exec("select 1 as a") clear
names
