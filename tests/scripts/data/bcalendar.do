* _bcalendar load: a calendar of the weekdays from 01jan2010 to 30dec2011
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
