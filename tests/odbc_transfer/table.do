* every kind of value after every other kind: numbers of each storage type
* (zero, minus zero, the smallest subnormal, the largest values, whole
* numbers at 2^53, each missing code) and texts of 0 to 100,000 characters
* in ASCII and in 2- and 4-byte UTF-8, with a NUL first, inside or last.
* table.py makes the plans, the tables sqlite3 writes and the do-files that
* build the same values here; in each driver mode odbc insert writes them
* by rows, in blocks and as literal statements, sqlite3 (table.py check)
* and odbc load read them back, and odbc load reads what sqlite3 wrote,
* cell for cell.
_dsasys Kmax 300
_dsasys Nmax 2000
set odbcmgr unixodbc
local db : env ODBC_SCRATCH
local db `db'/table.db
shell python3 table.py make "`db'" . > made.txt
type made.txt
* Counts the cells of each variable that differ from its expected e_ twin.
program define agree
    args table
    local bad 0
    foreach v of varlist _all {
        if substr("`v'", 1, 2) == "e_" | substr("`v'", 1, 2) == "k_" continue
        quietly count if `v' != e_`v'
        if r(N) display "`table': `v' differs in " r(N) " rows"
        local bad = `bad' + r(N)
    }
    display "`table': " _N " rows, `bad' cells differ"
end
foreach mode in unicode ansi default {
    display "-- odbcdriver `mode'"
    set odbcdriver `mode'
    foreach fam in nums texts bins {
        quietly odbc load, table(plan_`fam') dsn(table) clear
        quietly do build_`fam'.do
        quietly odbc insert, table(`fam'_`mode'_rows) create
        local fixed
        foreach v of varlist _all {
            if "`: type `v''" != "strL" local fixed `fixed' `v'
        }
        if "`fixed'" != "" quietly odbc insert `fixed', table(`fam'_`mode'_block) create block
        quietly version 10: odbc insert, table(`fam'_`mode'_literal) create
    }
    shell python3 table.py check "`db'" `mode' > checked.txt
    type checked.txt
    foreach t in nums_rows nums_block nums_literal texts_rows texts_block texts_literal bins_rows bins_literal {
        local fam = substr("`t'", 1, strpos("`t'", "_") - 1)
        local path = substr("`t'", strpos("`t'", "_") + 1, .)
        quietly odbc load, table(`fam'_`mode'_`path') dsn(table) clear
        quietly do reread_`t'.do
        agree `fam'_`mode'_`path'
    }
    foreach src in nums bound long {
        odbc load, table(src_`src') dsn(table) clear
        quietly do expect_`src'.do
        agree src_`src'
    }
}
