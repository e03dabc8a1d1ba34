* odbc load: a result set becomes the dataset, one variable per column
_dsasys Kmax 300
set odbcmgr unixodbc
odbc load, exec("select * from kinds") dsn(test) clear
describe
list
format ts %tcCCYY-NN-DD_HH:MM:SS.sss
list id ts
* before version 10 a timestamp is a day and a time is text
version 9: odbc load id ts tm, exec("select * from kinds") clear
describe
list
* the data source is remembered; table() quotes the name, noquote does not
odbc load, table(seq) clear sqlshow
odbc load, table(seq) clear sqlshow noquote lowercase
* rows 3 to 5 of the result, and only the rows the condition keeps
odbc load in 3/5, table(seq) clear
list, noobs
odbc load if mod(n, 3) == 0, table(seq) clear
list, noobs
odbc load if n > 4 in 2/7, table(seq) clear
list, noobs
* chosen columns, one of them named with a blank
odbc load who = "first name" id, exec("select * from kinds") clear
describe, short
list
odbc load id nosuch, table(kinds) clear
* one column under two names fills both, bound or read piece by piece
odbc load id again = id s, table(kinds) clear
list
odbc load id again = id body, table(notes) clear
list id again
* big integers: text by default, doubles on request up to 2^53 - 26
odbc load, table(big) clear
describe
list
odbc load, exec("select b from big where b < 9007199254740967") bigintasdouble clear
format b %20.0f
list
odbc load, table(big) bigintasdouble clear
count
* long values: a text column is read piecewise, a 3000-byte value and a blob
* become strL
odbc load, table(notes) clear
describe
list id, noobs
display strlen(body[3]) "  " substr(body[3], -3, .) "  " body[1]
display length(raw[1]) "  " strpos(raw[1], "A")
* a string variable widens, then turns strL, keeping the earlier values
odbc load id v, table(grow) clear
describe v
display v[1] "  " v[2] "  " strlen(v[3]) "  " v[4]
* without a long column every column is bound; a value longer than its
* declared size still comes whole, whatever the size says
odbc load, exec("select * from vc where length(v) < 100 or v is null") clear
describe
display v[1] "  " v[2] "  " v[3] "  " v[4] "  " v[5]
display length(b[1]) "  " strpos(b[1], char(8)) "  " length(b[2]) "  " length(b[3]) "  " b[5]
display length(z[1]) "  " substr(z[1], 2, .) "  " length(z[2]) "  " z[5]
odbc load v, table(vc) clear
describe
display v[1] "  " strlen(v[3]) "  " v[5] "  " strlen(v[6]) "  " substr(v[6], -3, .)
* allstring and datestring
odbc load id x d, exec("select * from kinds") allstring clear
describe
list
odbc load id d ts, exec("select * from kinds") datestring clear
list
* several statements, the last one's rows loaded
odbc load, exec("create table ms (a integer); insert into ms values (41); insert into ms values (42); select a from ms;") multistatement dsn(scratch) clear
list
* more columns than the first fixed tables held
odbc load, table(wide) dsn(test) clear
display c(k) "  " c1[1] "  " c130[1]
* the wide entry points give the same values
set odbcdriver unicode
odbc load, table(kinds) dsn(test) clear
list id s first_name
odbc load, table(notes) clear
display strlen(body[3]) "  " length(raw[1])
odbc load v, table(vc) clear
display v[1] "  " v[2] "  " v[3] "  " v[5] "  " strlen(v[6]) "  " substr(v[6], -3, .)
set odbcdriver default
* refusals: data in memory, the options, a bad statement
odbc load, table(seq) dsn(test)
odbc load, clear
drop _all
odbc load, table(seq)
odbc load, table(seq) replace
describe, short
drop _all
odbc load, table(seq) exec("select 1") clear
odbc load, table(seq) multistatement clear
odbc load, table(seq) dsn(test) connectionstring("DSN=test") clear
odbc load, table(seq) dialog(maybe) clear
odbc load, table(nosuch) clear
odbc load, table(seq) frob clear
