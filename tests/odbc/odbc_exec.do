* odbc exec: result sets boxed row by row, r(r) and r(c), statements
* without a result, and the options that name the data source.
set odbcmgr unixodbc
odbc exec("select a,b from t3"), dsn(test)
return list
odbc exec("update t3 set a = a"), dsn(test)
return list
odbc exec("select b as name_of_9, 'é' as wide from t3 where a = 1"), dsn(test)
* A value longer than the value column takes several lines of its box.
set linesize 79
odbc exec("select w as name_of_9 from words"), dsn(test)
* A result wider than any fixed table of columns.
odbc exec("select c1, c119, c120, c121 from wide"), dsn(test)
odbc exec("select * from wide"), dsn(test)
return list
* The remembered data source alone does not do for exec.
odbc exec("select a from t3")
odbc exec("select a from t3"), dsn(test) connectionstring("DSN=test;")
odbc exec("select a from t3"), connectionstring("DSN=test;")
return list
odbc exec "select a from t3", dsn(test)
odbc exec("select * from nosuch"), dsn(test)
return list
di "`.__ODBC_INFO.ODBC_ERR_MSG'"
odbc exec("select a from t3"), dsn(test) dialog(x)
odbc exec("select a from t3"), dsn(test) frob
* A statement longer than any one token is sent whole.
local x = "x" * 6000
odbc exec("select length('`x'') as n"), dsn(test)
