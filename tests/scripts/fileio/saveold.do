* saveold writes the format of an earlier release: 13 (release 117) by
* default and for version(13), 12 (release 115) for version(12); the file
* reads back, and replace passes through to save.
set obs 2
generate x = _n * 10
capture erase saveold_a.dta
capture erase saveold_b.dta
quietly saveold saveold_a
capture noisily saveold saveold_a
display _rc
quietly saveold "saveold_a.dta", replace version(13)
file open fh using "saveold_a.dta", read text
file read fh line
file close fh
display substr(`"`line'"', 1, 39)
quietly saveold saveold_b, version(12)
file open fh using "saveold_b.dta", read binary
file read fh %1bu release
file close fh
display release
capture noisily saveold saveold_b, version(11)
display _rc
use saveold_b, clear
list
erase saveold_a.dta
erase saveold_b.dta
