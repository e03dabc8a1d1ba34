* javacall needs a class and a method, both named in full
javacall
javacall Probe
javacal Probe main
jniini
* an unknown class or method prints Java's trace
javacall NoSuch main
javacall Probe nosuch
* the method's integer is the return code, printed by nothing but r()
javacall Probe seven
capture javacall Probe seven
display _rc
javacall Probe main
* the arguments are the tokens of args(): a comma is one of its own, a
* quoted text one argument without its quotes; no args() an empty array
javacall Probe echo, args(a b,c)
javacall Probe echo, args("a b")
javacall Probe echo, args(`"say "hi""')
javacall Probe echo
* a class is written with dots
javacall java.lang.Object main
* other options are refused
javacall Probe main, argz(x)
* with ui the method runs on a worker; its trace is printed all the same
javacall Probe seven, ui
javacall Probe echo, ui args(x)
javacall Probe main, noui
* texts cross in UTF-8 under version 14 and later: café is four characters,
* and the accented letter comes back as its two bytes in the trace
javacall Probe chars, args(café)
* under version 13 a byte is one character of the charset, and comes back
* as the same byte: 0xE9 is the accented e in Latin 1, 0x8E in Mac Roman
version 13
set charset latin1
javacall Probe chars, args(`=char(233)')
set charset mac
javacall Probe chars, args(`=char(142)')
javacall Probe chars, args(`=char(233)')
version 14
javacall Probe chars, args("")
* an argument comes whole however long: a word and a quoted text of 6,000
* bytes each, and a quoted text after them
local long = 6000*"x"
javacall Probe lengths, args(`long' "`long'" "é€")
* discard asks the running machine to collect its garbage and keeps it
discard
display c(java_init)
