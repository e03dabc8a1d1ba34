* Days are counted from 01jan1960; the calendar runs from 01jan0100 to 31dec9999
display mdy(1, 1, 1960) " " mdy(1, 1, 100) " " mdy(12, 31, 9999)
display mdy(2, 29, 1900) " " mdy(2, 29, 2000) " " mdy(2, 29, 1600) " " mdy(4, 31, 2000)
display mdy(12, 31, 99) " " mdy(1, 1, 10000) " " mdy(13, 1, 2000) " " mdy(0, 1, 2000)
* Arguments are floored; missing or huge ones give .
display mdy(1.9, 1.9, 2000.9) " " mdy(1, 1, 2000) " " mdy(., 1, 2000) " " mdy(1, 1, 3e9) " " mdy(1, -1.5, 2000)
display dofy(2000) " " dofy(.) " " dofy(99)
* Day of week, 0 Sunday: 01jan1960 was a Friday; one day past 31dec9999 has one
display dow(0) " " dow(-1) " " dow(-5) " " dow(0.9) " " dow(-0.1)
display dow(2936549) " " dow(2936550) " " dow(2936551) " " dow(-679350) " " dow(-679351) " " dow(.)
* Parts of a date
display day(14669) " " month(14669) " " year(14669) " " yofd(14669)
display day(2936550) " " month(.) " " year(-679351) " " yofd(.a)
display doy(365) " " week(365) " " quarter(365) " " halfyear(365)
display doy(181) " " week(181) " " quarter(181) " " halfyear(181)
display doy(.) " " week(2936550) " " quarter(.) " " halfyear(-679351)
* Periods: weeks 52 a year, the last one running to 31dec
display wofd(365) " " wofd(358) " " wofd(357) " " wofd(356) " " wofd(-1) " " wofd(2936550)
display mofd(-1) " " qofd(-1) " " hofd(-1) " " mofd(14669) " " qofd(14669) " " hofd(14669)
display mofd(2936550) " " qofd(.) " " hofd(-679351)
* Period -1 is the last of 1959
display dofw(-1) " " mdy(12, 24, 1959) "  " dofm(-1) " " mdy(12, 1, 1959)
display dofq(-1) " " mdy(10, 1, 1959) "  " dofh(-1) " " mdy(7, 1, 1959)
display dofw(51) " " dofm(601) " " dofq(201) " " dofh(101) " " dofw(0.5)
* The first and last periods of the calendar
display dofw(-96720) " " dofw(-96721) " " dofm(-22320) " " dofq(-7441) " " dofh(16079) " " dofh(16080)
display dofm(.) " " dofq(1e10) " " dofw(-3e9)
* dofd() passes a day through, missing or not a whole day
display dofd(.a) " " dofd(3.7) " " dofd(-2)
* A year and a period number; the arguments are not floored
display yw(1960, 52) " " ym(2010, 3) " " yq(2010, 2) " " yh(9999, 2) " " yq(1960, 2.5)
display yq(1960, 5) " " yw(999, 1) " " ym(2010, 0) " " yh(10000, 1) " " yw(1960, .)
* Over observations
set obs 4
generate m = _n * 3 - 2
generate d = mdy(m, 31, 2000)
generate w = dow(d)
generate q = qofd(d)
list, noobs sep(0)
