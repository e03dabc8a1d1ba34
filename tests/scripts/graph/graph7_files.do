* _asis save and use, graph7 using
cd "`c(tmpdir)'"
_asis save "none"
_asis
_asis frob
* A live graph saved and played back draws the same records; the file is
* the stream's bytes and one end record.
gdi init 6 4 255 255 255
gdi line 0.1 0.1 0.9 0.9
gdi text 0.5 0.5 hello
gdi end
translate @Graph "g1.svg", replace
_asis save "live"
_asis save "live"
_asis save "live", replace
checksum "live.gph"
* The stream ends with its own end record; the file adds one more.
file open fh using "live.gph", read binary
file seek fh 0
file read fh %1bu a %1bu b %1bu v
display a " " b " " v
file seek fh 264
file read fh %1bu a %1bu b
display a " " b
file close fh
_asis use "live"
translate @Graph "g2.svg", replace
checksum "g1.svg"
local s1 = r(checksum)
checksum "g2.svg"
display r(checksum) == `s1'
_asis use "nosuch"
* An old-style plot's file plays only through graph7 using, and a live
* file only through _asis use.
set obs 20
gen x = _n
gen y = mod(_n * 7, 11)
gr7 y x, saving("old1", replace)
gr7 y, saving("old2", replace)
_asis use "old1"
gr7 using "live"
gr7 using "old1" "old2", margin(10) title(Both) saving("both", replace)
checksum "both.gph"
gr7 using "old1", margin(51)
gr7 using "nosuch"
* A file that is not a graph, one cut short and one with a damaged text
* count are refused; nothing is read past their ends.
file open fh using "bad.gph", write replace binary
file write fh %9s "not a gph"
file close fh
_asis use "bad"
gr7 using "bad"
file open fh using "short.gph", write replace binary
file write fh %1bu (129) %1bu (132) %1bu (35) %1bu (2) %1bu (0) %1bu (0)
file close fh
_asis use "short"
file open fh using "text.gph", write replace binary
file write fh %1bu (129) %1bu (132) %1bu (35) %1bu (2) %1bu (56) %2bs (-5) %1bu (15)
file close fh
_asis use "text"
file open fh using "newer.gph", write replace binary
file write fh %1bu (129) %1bu (132) %1bu (70) %1bu (2) %1bu (15)
file close fh
_asis use "newer"
gr7 using "newer"
graph7 using
