* Clock values are milliseconds from 01jan1960 00:00:00.000
display hms(1, 0, 0) " " dhms(0, 1, 0, 0) " " dhms(0, 0, 0, 59.9999) " " hms(23, 59, 59.999)
display %20.0f mdyhms(3, 15, 2010, 14, 5, 7.5) " " %20.0f dhms(18336.7, 14.5, 5.9, 7.5)
display dhms(-1, 23, 59, 59.999) " " dhms(0, 24, 0, 0) " " dhms(0, 0, 60, 0) " " dhms(0, 0, 0, 60) " " dhms(0, -1, 0, 0)
display dhms(2936550, 0, 0, 0) " " dhms(-679351, 0, 0, 0) " " hms(., 0, 0) " " mdyhms(2, 30, 2010, 0, 0, 0)
* Its parts
local t = mdyhms(3, 15, 2010, 14, 5, 7.5)
display hh(`t') " " mm(`t') " " ss(`t') " " dofc(`t')
display hh(-1) " " mm(-1) " " ss(-1) " " dofc(-1) " " ss(1.9)
display hh(.) " " mm(.a) " " ss(1e20) " " dofc(-679350 * 86400000 - 1) " " dofc(2936550 * 86400000)
display %20.0f cofd(18336) " " cofd(1.5) " " cofd(-679351) " " cofd(2936550) " " cofd(.)
* Units
display hours(5400000) " " minutes(90000) " " seconds(1500) " " hours(.)
display msofhours(1.5) " " msofminutes(1.5) " " msofseconds(1.5) " " msofseconds(.b)
* %tC counts the leap seconds: two by 01jan1973, 22 by 01jan1999, 27 since 2017
display Cofc(0) " " cofC(0)
display %20.0f Cofc(cofd(mdy(1, 1, 1973))) - cofd(mdy(1, 1, 1973)) " " %20.0f Cofc(cofd(mdy(1, 1, 1973)) - 1) - cofd(mdy(1, 1, 1973))
display %20.0f Cofd(mdy(1, 1, 1999)) - cofd(mdy(1, 1, 1999)) " " %20.0f Cofd(mdy(1, 1, 2017)) - cofd(mdy(1, 1, 2017))
display %20.0f cofC(Cofd(mdy(1, 1, 1999))) - cofd(mdy(1, 1, 1999)) " " Cofc(.) " " cofC(.) " " Cofd(2936550)
* A leap second exists only at 23:59:60 of a leap day
local L = Cdhms(mdy(12, 31, 1998), 23, 59, 60.25)
display %20.0f `L' " " %20.0f Cofd(mdy(1, 1, 1999)) - 750
display hhC(`L') " " mmC(`L') " " ssC(`L') " " dofC(`L') " " mdy(12, 31, 1998)
* In %tc the leap second becomes the first second of the next day
display hhC(`L' + 1000) " " ssC(`L' + 1000) " " dofC(`L' + 1000) " " cofC(`L') - cofd(mdy(1, 1, 1999))
display hh(`L') " " ssC(.) " " dofC(.) " " hhC(-679350 * 86400000 - 1)
display Cdhms(mdy(12, 30, 1998), 23, 59, 60) " " Cdhms(mdy(12, 31, 1998), 22, 59, 60) " " Chms(0, 0, 60) " " Cdhms(0, 0, 0, 61)
display %20.0f Cmdyhms(12, 31, 2016, 23, 59, 60) " " %20.0f Cofd(mdy(1, 1, 2017)) - 1000
display Chms(1, 0, 0) " " %20.0f Cdhms(mdy(1, 1, 1999), 0, 0, 0) - Cofd(mdy(1, 1, 1999))
