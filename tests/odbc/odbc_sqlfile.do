* odbc sqlfile: statements end at semicolons outside quotes, result sets
* show only under loud, and a last statement without ";" does not run.
set odbcmgr unixodbc
odbc sqlfile("quoted.sql"), dsn(test)
odbc sqlfile("quoted.sql"), dsn(test) loud
odbc sqlfile("unended.sql"), dsn(test)
odbc exec("select a, b from t3 where a >= 7"), dsn(test)
* A failing statement is shown before the diagnostics, and ends the run.
odbc sqlfile("failing.sql"), dsn(test) loud
odbc sqlfile("nosuch.sql"), dsn(test)
odbc sqlfile "quoted.sql", dsn(test)
odbc sqlfile("quoted.sql")
* Under debug each statement is shown as it runs.
set debug on
odbc sqlfile("unended.sql"), connectionstring("DSN=test;")
set debug off
