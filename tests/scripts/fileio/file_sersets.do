* Sersets written to a handle among other bytes and read back from it
quietly cd "`c(tmpdir)'"
serset clear
drop _all
input x str3 s
1 "ab"
. "cde"
3 ""
end
serset create x s, omitnothing
display r(N) " " r(k) " " r(id)
file open h using ss.bin, write binary
file write h %4s "head"
file sersetwrite h
file write h %4s "tail"
file close h
serset clear
file open h using ss.bin, read binary
file read h %4s w
display "`w'"
file sersetread h
display r(N) " " r(k)
display serset(1,1) " " serset(1,2) " " serset(1,3) " [" strserset(2,2) "]"
file read h %4s w
display "`w'"
file close h
* Refusals: nothing current, a read-only handle, words after the name, no serset in the file
serset clear
file open h using ss.bin, write replace
file sersetwrite h
file sersetwrite h junk
file close h
file open h using ss.bin, read
file sersetwrite h
file sersetread h junk
file sersetread h
file close h
* A serset wider than its window goes out and comes back whole, with the bytes after it in place
drop _all
set obs 1000
generate long id = _n
generate str244 a = string(_n) + 240*"a"
generate str244 b = string(-_n) + 239*"b"
generate str244 c = 244*"c"
generate str244 d = string(_n/7)
generate str244 e = string(_n) + 240*"e"
generate double y = _n/3
serset create id a b c d e y
file open h using big.bin, write binary replace
file sersetwrite h
file write h %4s "tail"
file close h
serset clear
drop _all
file open h using big.bin, read binary
file sersetread h
display r(N) " " r(k)
file read h %4s w
file close h
display "`w'"
serset use, clear
assert id == _n & y == _n/3 & a == string(_n) + 240*"a" & b == string(-_n) + 239*"b"
assert c == 244*"c" & d == string(_n/7) & e == string(_n) + 240*"e"
erase big.bin
