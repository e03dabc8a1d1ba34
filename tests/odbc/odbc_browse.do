* odbc list, query and describe: their lines, their links (seen in the
* ovtx log) and what they leave in __ODBC_INFO.
set odbcmgr unixodbc
* Nothing remembered yet.
odbc query
odbc describe t3
odbc describe
odbc list extra
quietly log using browse.ovtx, replace
* A name holding a brace, a quote or a back-quote is shown without a link.
odbc list
odbc query test
odbc describe t3
odbc describe "first table"
quietly log close
type browse.ovtx, asis
di "`.__ODBC_INFO.DS.arrnels': [`.__ODBC_INFO.DS[1]'] [`.__ODBC_INFO.DS[2]'] [`.__ODBC_INFO.DS[3]']"
di "[`.__ODBC_INFO.DSLABEL[1]'] [`.__ODBC_INFO.DSLABEL[2]'] [`.__ODBC_INFO.DSDESC[3]']"
di `"`.__ODBC_INFO.TABLE.arrnels': `.__ODBC_INFO.TABLE[1]' `.__ODBC_INFO.TABLE[3]'"'
di `"`.__ODBC_INFO.VARIABLES.arrnels': [`.__ODBC_INFO.VARIABLES[1]'] [`.__ODBC_INFO.VARLABELS[1]']"'
* Long column names are cut at 32 characters.
odbc describe long_names
* A table the driver does not know is the driver's error, as load gives
* it; named with its schema, a table that is there is described.
odbc describe nosuch, dsn(test)
return list
odbc load, table("nosuch") dsn(test)
odbc describe main.nosuch
odbc describe main.t3
* query without a name takes the remembered one; a comma alone asks for a
* connection string.
odbc query
odbc query, connectionstring("DSN=test;")
odbc query,
odbc query test, connectionstring("DSN=test;")
odbc describe t3, dsn(test) connectionstring("DSN=test;")
odbc describe t3, connectionstring("DSN=test;")
* verbose lists views too; schema stores a table without one by its name.
odbc query test, verbose
odbc query test, schema
di `"`.__ODBC_INFO.TABLE.arrnels': `.__ODBC_INFO.TABLE[1]'"'
odbc query nosuch
return list
* The workbook source is remembered with the path of its file, and
* describe offers to query it again with the driver's dialog.
quietly log using excel.ovtx, replace
odbc query "Excel Files"
odbc describe t3
quietly log close
type excel.ovtx, asis
