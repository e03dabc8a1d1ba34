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
