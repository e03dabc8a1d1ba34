* odbc insert: the dataset goes to a table, read back by odbc load
_dsasys Kmax 300
_dsasys Nmax 3001
set odbcmgr unixodbc
drop _all
input id x str8 s
1 1.5 "it's"
2 . ""
3 -2.25 "plain"
end
generate byte small = id * 10
generate long l = id * 100000
odbc insert, table(t1) create dsn(scratch) sqlshow
odbc load, table(t1) clear
describe
list
* a table emptied first, then rows picked by if and in
odbc insert id s if id != 2, table(t1) overwrite as(id s)
odbc load, table(t1) clear
list
odbc insert id in 1/1, table(t1)
odbc load, exec("select id, x from t1") clear
list
* the old statement form: every row a literal INSERT
drop _all
input x str10 s
1.5 "o'clock"
. "b"
end
version 10: odbc insert, table(t2) create sqlshow
version 10: odbc insert, table(t2) quoted sqlshow
odbc load, table(t2) clear
list
* blocks of 1000 rows: 2500 observations, then 2490 from observation 11
drop _all
set obs 2500
generate n = _n
generate str6 s = "r" + string(_n)
odbc insert, table(t3) create block
odbc insert in 11/l, table(t3b) create block
odbc load, exec("select count(*) as rows, sum(n) as total, min(n) as first, max(s) as last from t3 union all select count(*), sum(n), min(n), max(s) from t3b") clear
list
* block does not take strL variables; the rows go one by one
drop _all
set obs 3
generate strL t = "value " + string(_n)
odbc insert, table(t4) create block
odbc load, table(t4) clear
list
* as() names fewer columns than there are variables
drop _all
set obs 2
generate a = _n
generate b = 2 * _n
odbc insert, table(t5) create as(first) sqlshow
* a varlist longer than the first fixed tables held, by rows and in blocks
odbc load, table(wide) dsn(test) clear
odbc insert, table(w1) create dsn(scratch)
odbc insert, table(w1) block
odbc load, table(w1) clear
display c(k) "  " _N "  " c1[2] "  " c130[2]
* wide strings: the text goes as UTF-16
drop _all
input str12 s
"naïve"
"it's"
end
set odbcdriver unicode
odbc insert, table(t6) create
odbc insert, table(t6) block
odbc load, table(t6) clear
list
set odbcdriver default
* dates, times and timestamps go into the columns a table declares for them
* as the numbers the variables hold, by rows and in blocks, and come back as
* the same dates and times
odbc exec("create table when1 (d date, ts timestamp, tm time)"), dsn(scratch)
odbc exec("create table when2 (d date, ts timestamp, tm time)"), dsn(scratch)
drop _all
input double(d ts tm)
23084 1994502896789 45296789
0 0 0
-36524 -3155673600000 86399000
. . .
end
format d %td
format ts %tcCCYY-NN-DD_HH:MM:SS.sss
format tm %tcHH:MM:SS.sss
odbc insert, table(when1)
odbc insert, table(when2) block
foreach t in when1 when2 {
    odbc load, table(`t') clear
    format ts %tcCCYY-NN-DD_HH:MM:SS.sss
    format tm %tcHH:MM:SS.sss
    list
    assert d[1] == 23084 & ts[1] == 1994502896789 & tm[1] == 45296789
    assert d[3] == -36524 & ts[3] == -3155673600000 & tm[3] == 86399000
    assert d[4] == . & ts[4] == . & tm[4] == .
}
* refusals
odbc insert, table(t1) create overwrite
odbc insert, table(t1) create insert
odbc insert, dsn(scratch)
odbc insert, table(nosuch)
odbc insert, table(t1) frob
drop _all
odbc insert, table(t1)
