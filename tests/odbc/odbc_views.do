* A Trelm view onto the data in memory: odbc load, which replaces them,
* takes the view's variables away (it reads missing and takes no writes),
* and restore brings them back to it.
set odbcmgr unixodbc
set obs 3
generate x = _n
generate y = 10*_n
trelm: V = .; ov_view(V, ., "x y")
odbc load, exec("select a, b from t3") dsn(test) clear
trelm: V; V[1,1] = 77
list
drop _all
set obs 3
generate x = _n
generate y = 10*_n
trelm: V = .; ov_view(V, ., "x y")
preserve
odbc load, exec("select a, b from t3") dsn(test) clear
trelm: V; V[1,1] = 77
list
restore
trelm: V; V[1,1] = 55
list
