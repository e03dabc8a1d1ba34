* Text written with directives, read back byte by byte and line by line
tempfile t xy crlf rw hl
file open h using "`t'", write
file write h "a" _tab _col(10) "b" _n _dup(3) "ab" _n %9.2f (2/3) _n
file write h _dup(2) _dup(3) "x" _skip(2) (2/3) %-4s ("ab") "|" %~6s ("ab") "|" _n
file query
return list
file close h
file open h using "`t'", read binary
file read h %16s a %8s b %14s c %8s d %8s e
display "[`a'] [`b'] [`c'] [`d'] [`e']"
file close h
* Line ends and the end of the file
file open h using "`xy'", write
file write h "x" _n "y"
file close h
file open h using "`xy'", read
file read h l
display "`l'" " " r(status) " " r(eof)
file read h l
display "`l'" " " r(status) " " r(eof)
file read h l
display "[`l']" " " r(status) " " r(eof)
file seek h tof
file read h l
display "`l'" " " r(status)
file seek h query
display r(loc)
file seek h 100
file seek h eof
display r(loc)
file set h byteorder hilo
file close h
file open h using "`crlf'", write
file write h "a" _char(13) _char(10) "b" _char(13) "c"
file close h
file open h using "`crlf'", read
file read h l
display "`l' " r(status)
file read h l
display "`l' " r(status)
file read h l
display "`l' " r(status)
file close h
* A line longer than the buffer, and a CR at the buffer's last byte with its LF in the next
file open h using "`xy'", write replace
file write h _dup(700) "a" _n _dup(322) "b" _char(13) _char(10) "c"
file close h
file open h using "`xy'", read
file read h l
display length("`l'") " " r(status)
file read h l
display length("`l'") " " r(status)
file read h l
display "`l' " r(status)
file close h
* Reading and writing one handle in turn
file open rw using "`rw'", read write
file write rw "0123456789"
file seek rw tof
file read rw l
display "`l'"
file seek rw 3
file write rw "AB"
file seek rw tof
file read rw l
display "`l'"
file close rw
file open a using "`rw'", write append
file seek a tof
file close a
* Binary values in both byte orders
file open b using "`hl'", write binary
file write b %2b (32742) %2bs (40000) %1bs (-200) %1bu (300) %2bu (-5)
file set b byteorder hilo
file write b %4bu (258) %8z (1.5) %4z (.) %4s "abcdef" %2s "a"
file close b
file open b using "`hl'", read binary
file read b %2b s1 %2bs s2 %1bs s3 %1bu s4 %2bu s5
display s1 " " s2 " " s3 " " s4 " " s5 " " r(eof)
file set b byteorder 1
file read b %4bu u %8z z %4z f %4s s4 %2s s2 %4b m
display u " " z " " f " `s4' `s2' " m " " r(eof)
file close b
* Refusals
file open _all using "`t'", read
file open b using "`t'", read
file open b using "`t'", read
file open c using "`t'"
file open c using "`t'", read bogus
file write b "x"
file write b %3b (1)
file close b
file open b using "`t'", read binary
file read b %3b x
file read b %4bx x
file read b %0s x
file read b %4b
file close b
file open w using "`t'", write replace
file read w l
file write w "x" junk
file write w _char(256)
file write w %bad (1)
file close _all
file query
file close nosuch
file bogus
file seek
* A handle named by tempname closes with the program that opened it
program define fh_temp
    tempname h
    file open `h' using "`0'", read
    file query
end
fh_temp `xy'
file query
return list
file debug h junk
* classwrite writes a class member's value as text, with no line end
file close _all
class fbox {
    double w = 1.5
    string s = "hello"
}
.fb = .fbox.new
tempfile cw
file open c using "`cw'", write
file classwrite c .fb.s
file classwrite c .fb.w
file write c _n
file classwrite c fb.s
file write c "|"
file classwrite c .fb
file classwrite c .fb.nosuch
file classwrite c
file classwrite c .fb.s extra
file close c
file open c using "`cw'", read
file read c l
display "[`l']"
file read c l
display "[`l']"
file classwrite c .fb.s
file close c
* A file written anew shows under its name only once it is closed: the
* file it replaces stays as it was while the handle writes, and a new
* name stays free until then (an appended file grows in place)
tempfile rp
file open c using "`rp'", write
file write c "old text" _n
file close c
file open c using "`rp'", write replace
file write c "new text, longer than the old one" _n
file open r using "`rp'", read
file read r l
display "[`l']"
file close r
file close c
file open r using "`rp'", read
file read r l
display "[`l']"
file close r
tempfile nw
file open c using "`nw'", write
file write c "x" _n
capture confirm file "`nw'"
display _rc
file close c
confirm file "`nw'"
file open c using "`nw'", write append
file write c "y" _n
file close c
capture file open c using "`nw'", write
display _rc
file open r using "`nw'", read
file read r l
display "[`l']"
file read r l
display "[`l']"
file close _all
