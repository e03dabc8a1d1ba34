* Calendar files: their commands, and the errors each can meet.
global S_ADO "bcal;."
_bcalendar load full 1
display r(n_omitted_dow) " " r(n_omitted_oth) " " r(min_date_tb) " " r(max_date_tb) " `r(purpose)'"
* 25 and 26 December, except those on a weekend
_bcalendar load xmas 1
display r(n_omitted_oth)
* the 4th Thursday of November, the last Monday of May, and a 5th Monday of
* February only in 2016; 29 February only in leap years, and listed once
_bcalendar load thanks 1
* Fridays from 2011 on, one by one; then Fridays every week
_bcalendar load fridays
display r(n_omitted_dow) " " r(n_omitted_oth) " " r(max_date_tb)
_bcalendar load weekfri
display r(n_omitted_dow) " " r(n_omitted_oth) " " r(max_date_tb)
* a line of 998 characters is read; one of 999 is not, nor a joined line that grows past 998
_bcalendar load longok
_bcalendar load longline
_bcalendar load longjoin
* the range and the centre date
_bcalendar load norange
_bcalendar load noctr
* loaded quietly by a conversion, a file without its centre date still says so,
* at every use, since nothing is kept
display bofd("noctr", td(04jan2010))
display dofb(0, "noctr")
_bcalendar load range2
_bcalendar load rangeout
_bcalendar load ctr2
_bcalendar load ctrout
_bcalendar load minhol
* a calendar that fails its checks converts nothing, and is not read again
display bofd("minhol", td(04jan2010)) " " dofb(0, "minhol")
_bcalendar load maxhol
_bcalendar load ctrhol
* the from prefix
_bcalendar load fromnoto
_bcalendar load fromcolon
_bcalendar load fromnocmd
_bcalendar load fromnorng
_bcalendar load fromorder
_bcalendar load fromout
_bcalendar load fromver
* commands and their arguments
_bcalendar load baddate
_bcalendar load badcmd
_bcalendar load trailing
_bcalendar load version
_bcalendar load versionfmt
_bcalendar load purpose2
_bcalendar load purpose63
display "`r(purpose)'"
_bcalendar load purpose64
_bcalendar load datefmt
* omit
_bcalendar load omitsub
_bcalendar load omitnorng
_bcalendar load days8
_bcalendar load dayrep
_bcalendar load dayname
_bcalendar load fullfrom
_bcalendar load partial
_bcalendar load dimnth
_bcalendar load monthname
_bcalendar load months13
_bcalendar load cond2
_bcalendar load condword
_bcalendar load offrep
_bcalendar load offbad
_bcalendar load yearbad
_bcalendar load years101
