* Text lines read across the buffer's ends and the blocks read ahead: a line
* ending at a buffer's last byte, a CR there with its LF in the next buffer
* (at 1023/1024 and at 131071/131072), lines longer than a macro holds that
* split over a block's end, a lone CR, a NUL byte and a last line without
* its line end
tempfile a
file open h using "`a'", write
file write h _dup(511) "a" _n _dup(511) "b" _char(13) _char(10)
file write h _dup(65000) "c" _n _dup(65045) "d" _char(13) _char(10)
file write h "e" _char(13) "f" _char(0) "g" _n "last"
file close h
file open h using "`a'", read
file read h l
display "`:length local l' " r(status) " " r(eof)
file seek h query
display r(loc)
file read h l
display "`:length local l' " r(status)
file read h l
display "`:length local l' " r(status)
file seek h query
display r(loc)
file read h l
display "`:length local l' " r(status)
file read h l
display "`:length local l' " r(status)
file read h l
display "`:length local l' " r(status)
file seek h query
display r(loc)
file read h l
display "[`l'] " r(status)
file read h l
display "[`l'] " r(status)
file read h l
display "[`l'] " r(status) " " r(eof)
file read h l
display "[`l'] " r(status) " " r(eof)
file seek h query
display r(loc)
file read h l
display "[`l'] " r(status) " " r(eof)
* Seeking back into a block already read, and to just before a block's end
file seek h 65530
file read h l
display "`:length local l' " r(status)
file seek h query
display r(loc)
file seek h 131066
file read h l
display "`:length local l' " r(status)
file seek h tof
file read h l
display "`:length local l' " r(status)
file close h

* A file of 1,000 lines of 70 bytes
tempfile c
file open h using "`c'", write
forvalues i = 1/1000 {
    file write h %4.0f (`i') _dup(65) "." _n
}
file close h
* One handle reading and writing in turn, well inside the first block
file open rw using "`c'", read write
file read rw l
display "[`l']"
file write rw "XYZ"
file seek rw query
display r(loc)
file read rw l
display "[`l'] " r(status)
file seek rw query
display r(loc)
file seek rw tof
file read rw l
file read rw l
display "[`l']"
file close rw
* A second handle changes the file, another command appends to it, while
* the first reads on
file open r using "`c'", read
file read r l
display "[`l']"
file open w using "`c'", read write
file seek w 7000
file write w "CHANGED"
file close w
forvalues i = 2/100 {
    file read r l
}
display "[`l']"
file read r l
display "[`l']"
file open w using "`c'", write append
file write w "appended" _n
file close w
display filewrite("`c'", "by filewrite", 2)
forvalues i = 102/1000 {
    file read r l
}
display "[`l']"
file read r l
display "[`l'] " r(status) " " r(eof)
file read r l
display "[`l'] " r(status) " " r(eof)
file read r l
display "[`l'] " r(status) " " r(eof)
file close r

* Binary reads over a block's end
tempfile b
file open h using "`b'", write binary
file write h _dup(17000) %4bs (7)
file seek h 65534
file write h %4bs (-123456) %4bs (99)
file close h
file open h using "`b'", read binary
file read h %4bs x
display x " " r(eof)
file read h %50000s s %15000s s %1000s s
display "`:length local s'"
file seek h query
display r(loc)
file seek h 65534
file read h %4bs x %4bs y
display x " " y
file seek h query
display r(loc)
file read h %2454s s %4bs x
display x " " r(eof)
file read h %4bs x
display x " " r(eof)
file close h
