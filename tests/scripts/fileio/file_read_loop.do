* The same read line, over and over: r() holds what the last read left,
* whatever other results came before, and the line finds its handle afresh
tempfile f
file open h using "`f'", write
file write h "a" _n "b" _char(13) _char(10) "c" _char(13) "dd" _n "ee"
file close h
file open h using "`f'", read
file seek h query
return list
file read h line
return list
forvalues i = 1/3 {
    file read h line
    display "`i': [`line'] " r(status) " " r(eof)
}
file seek h query
file read h line
return list
file read h line
return list
file read h line
return list
display "[`line']"
* A read that finds no handle leaves r() and the local as they were; one
* that finds a handle it may not read leaves r() empty
file close h
file read h line
return list
display "[`line']"
file open h using "`f'", write replace
file write h "x" _n
file read h line
return list
file close h
* The same words on a handle of another kind
file open h using "`f'", read binary
file read h line
file close h
file open h using "`f'", read
file read h line
display "[`line'] " r(status)
file close h
* A loop over a file with a line end on each kind of line
file open h using "`f'", write replace
file write h "1" _n "2" _char(13) _char(10) "3" _char(13) "4"
file close h
file open h using "`f'", read
local n = 0
file read h line
while r(eof) == 0 {
    local n = `n' + 1
    display "`n': [`line'] " r(status)
    file read h line
}
display "`n' [`line'] " r(status) " " r(eof)
file close h
* A loop's read line run again without its words read: the handle closed
* and opened again under its name, the local dropped, set longer or left
* empty by an empty line, and the same words read at a program's own level
file open h using "`f'", write replace
file write h "one" _n _n "three" _n "four" _n "five" _n "six" _n "seven" _n
file close h
capture program drop deeper
program deeper
    file read h line
    display "  deeper: [`line'] " r(status)
end
file open h using "`f'", read
local n = 0
file read h line
while r(eof) == 0 {
    local n = `n' + 1
    display "`n': [`line'] " r(status) " " r(eof)
    if `n' == 2 {
        file close h
        file open h using "`f'", read
        file read h line
        file read h line
        file read h line
    }
    if `n' == 3 local line
    if `n' == 4 local line = "a value longer than any line of the file, set before the next read"
    if `n' == 5 deeper
    file read h line
}
display "`n' [`line'] " r(status) " " r(eof)
return list
* A read the loop's handle may no longer serve: the loop stops at the error,
* r() empty and the local as the last read left it
file close h
file open h using "`f'", read
local n = 0
file read h line
while r(eof) == 0 {
    local n = `n' + 1
    if `n' == 3 {
        file close h
        file open h using "`f'", write replace
    }
    file read h line
}
display "`n' [`line']"
return list
file close h
