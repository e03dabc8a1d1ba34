* A calendar of the weekdays from 01jan2010 to 30dec2011, centred on Monday
* 04jan2010: its first use loads it quietly.
display bofd("bcweek", td(04jan2010)) " " bofd("bcweek", td(08jan2010)) " " bofd("bcweek", td(11jan2010))
display bofd("bcweek", td(09jan2010)) " " bofd("bcweek", td(10jan2010))
display %td dofb(5, "bcweek") " " %td dofb(-1, "bcweek") " " %td dofb(0, "bcweek")
* the first and last days of the range, and the days just outside it
display bofd("bcweek", td(01jan2010)) " " bofd("bcweek", td(30dec2011)) " " bofd("bcweek", td(31dec2009)) " " bofd("bcweek", td(31dec2011))
display dofb(-2, "bcweek") " " dofb(520, "bcweek") " " %td dofb(519, "bcweek")
* days and business dates are truncated toward zero
display bofd("bcweek", td(04jan2010) + 0.9) " " %td dofb(5.99, "bcweek") " " %td dofb(-0.5, "bcweek")
* no calendar of that name, and no valid name
display bofd("nosuch", td(04jan2010)) " " dofb(0, "nosuch") " " bofd("abcdefghijk", td(04jan2010))
* business dates under a %tb format
display %tbbcweek 5 " " %tbbcweek:CCYY-NN-DD 0
display %tbbcweek 520
* _bcalendar load reads the file again, showing it
_bcalendar load bcweek
display r(min_date_td) " " r(max_date_td) " " r(ctr_date_td)
display r(min_date_tb) " " r(max_date_tb) " " r(n_omitted_dow) " " r(n_omitted_oth)
display "`r(name)'|`r(purpose)'"
* a %tb format names the calendar too; 1 asks for debug output
_bcalendar load %tbbcweek:CCYY 1
* the command line
_bcalendar
_bcalendar lo bcweek
_bcalendar load
_bcalendar load abcdefghijk
_bcalendar load %tdbcweek
_bcalendar load bcweek 2
_bcalendar load bcweek 1 more
_bcalendar load nosuch
_bcalendar load aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
_bcalendar load aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
* a failed load leaves no results
display "[`r(name)']" r(n_omitted_oth)
* format says so when a variable's calendar cannot be had, and sets it anyway
set obs 2
generate b = _n
format b %tbbcweek
format b %tbnosuch
format b %tbbcweek
list
