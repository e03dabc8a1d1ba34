* Dumps of files written here, 16 bytes to a line
quietly cd "`c(tmpdir)'"
file open h using f, write
file write h _dup(4) "0123456789"
file close h
hexdump using f
hexdump using f, from(17) to(32)
hexdump using f, from(20)
file open h using z, write binary
file write h _dup(256) %1b (0)
file close h
hexdump using z
file open h using za, write binary
file write h _dup(128) %1b (0) %1s "A"
file close h
hexdump using za
file open h using big, write binary
file write h _dup(64) %1bu (65) _dup(16) %1bu (66) _dup(3) %1bu (200) %1bu (150) %1bu (255)
file close h
hexdump using big
hexdump using big, noextended from(70)
* The analysis of line ends, line lengths and characters
file open h using crlf, write
file write h "a" _char(13) _char(10) "b" _char(13) "c" _n
file close h
hexdump using crlf, analyze
return list
hexdump using crlf, tabulate results
display r(c13) " " r(c97) " " r(c0)
file open h using mixed, write binary
file write h %10s "A, b1!" %1bu (9) %1bu (200) %1bu (1)
file close h
hexdump using mixed, analyze
display r(format) " " r(eoleof) " " r(ctl) " " r(lnum) " " r(l1)
file open h using ext, write binary
file write h %1bu (200)
file close h
hexdump using ext, analyze
display r(format)
file open h using bin, write binary
file write h %1bu (150)
file close h
hexdump using bin, analyze
display r(format)
file open h using empty, write
file close h
hexdump using empty, analyze
display r(format) " " r(eoleof) " " r(lnum)
* Refusals
hexdump using f, from(-1)
hexdump using f, to(1.5)
hexdump using f, from(40) to(3)
hexdump using nosuch
hexdump f
