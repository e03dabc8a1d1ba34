* odbc insert without a varlist after a fit: every variable but the
* estimation-sample marker goes to the table
set odbcmgr unixodbc
drop _all
input y x
1 2
3 5
4 4
end
quietly _regress y x
odbc insert, table(fitted) create dsn(scratch) sqlshow
odbc load, table(fitted) clear
describe
list
