* A while loop on r(eof) whose body is one file read line runs its passes
* in one piece; what it leaves must be what the same lines leave run one by
* one. Each loop below has a twin whose body holds a second line (local pad
* x), which runs every pass line by line. After each: the local, r() as a
* whole and where the handle stands.
tempfile f
file open h using "`f'", write
forvalues k = 10/39 {
    if `k' == 20 file write h _n
    if `k' == 30 file write h _dup(300) "w" _n
    file write h "`k' say " _char(34) "hi" _char(34) " " _char(96) "q' " _char(36) "d \"
    if `k' == 33 file write h _char(13) _char(10)
    else if `k' == 35 file write h _char(13)
    else if `k' < 39 file write h _n
}
file close h
file open h using "`f'", read
file read h line
display `"[`macval(line)'] "' r(eof) " " r(status)
while r(eof) == 0 {
    file read h line
}
display `"[`macval(line)'] "' r(eof) " " r(status)
return list
file seek h query
display r(loc)
file read h line
display `"[`macval(line)'] "' r(eof) " " r(status)
file seek h 0
file read h line
while r(eof) == 0 {
    file read h line
    local pad x
}
display `"[`macval(line)'] "' r(eof) " " r(status)
return list
file seek h query
display r(loc)
* Lines that grow past the room the local had: its object is made again
* while the loop runs.
file close h
file open h using "`f'", write replace
forvalues k = 0/4 {
    file write h _dup(`=10^`k'') "g" _n
}
file write h "short" _n
file close h
file open h using "`f'", read
file read h line
while r(eof) == 0 {
    file read h line
}
display "[`line'] " r(eof)
file seek h query
display r(loc)
* A file of one line and an empty one: the body runs once, or never.
file close h
file open h using "`f'", write replace
file write h "only"
file close h
file open h using "`f'", read
file read h line
while r(eof) == 0 {
    file read h line
}
display "[`line'] " r(eof) " " r(status)
file close h
file open h using "`f'", write replace
file close h
file open h using "`f'", read
file read h line
while r(eof) == 0 {
    file read h line
}
display "[`line'] " r(eof) " " r(status)
file close h
* Nested: the file read again from its start each pass of an outer loop,
* and a loop in a program run twice.
file open h using "`f'", write replace
forvalues k = 1/40 {
    file write h "line `k'" _n
}
file close h
file open h using "`f'", read
forvalues k = 1/3 {
    file seek h `=`k' * 7'
    file read h line
    display "`k': [`line']"
    while r(eof) == 0 {
        file read h line
    }
    file seek h query
    display "`k': " r(loc) " [`line']"
}
capture program drop read_all
program define read_all, rclass
    file seek h 0
    file read h line
    local first `"`line'"'
    while r(eof) == 0 {
        file read h line
    }
    file seek h query
    display "read_all: [`first'] to " r(loc)
    return scalar loc = r(loc)
end
read_all
read_all
display r(loc)
* The handle's name from a local, and a loop inside a while loop.
local hn h
file seek h 0
file read `hn' line
while r(eof) == 0 {
    file read `hn' line
}
file seek h query
display r(loc) " [`line']"
local k = 0
while `k' < 3 {
    local k = `k' + 1
    file seek h `=`k' * 70'
    file read h line
    display "`k': [`line']"
    while r(eof) == 0 {
        file read h line
    }
    file seek h query
    display "`k': " r(loc)
}
* A body whose command leaves r() without r(eof): the condition reads it
* missing and the loop ends after one pass.
file seek h 0
file read h line
while r(eof) == 0 {
    file seek h query
}
return list
file seek h 0
file read h line
while r(eof) == 0 {
    file seek h query
    local pad x
}
return list
* A binary handle read a byte at a time.
file close h
file open h using "`f'", read binary
file read h %1s c
while r(eof) == 0 {
    file read h %1s c
}
display "[`c'] " r(eof)
return list
file seek h query
display r(loc)
file close h
* A handle that may not be read: the loop's first read fails, under
* capture and not (r(eof) is 0 before each from a read of another file).
tempfile g
file open h using "`g'", write
file write h "a" _n "b" _n
file close h
file open h using "`g'", read
file read h line
file close h
file open h using "`f'", write replace
capture while r(eof) == 0 {
    file read h line
}
display _rc " " r(eof)
file close h
file open h using "`g'", read
file read h line
file close h
file open h using "`f'", write replace
while r(eof) == 0 {
    file read h line
}
display _rc " " r(eof)
file close h
* capture, quietly and noisily in front of a loop, and a loop traced.
file open h using "`f'", write replace
file write h "one" _n "two" _n "three" _n
file close h
file open h using "`f'", read
file read h line
capture while r(eof) == 0 {
    file read h line
}
display "[`line'] " r(eof) " " _rc
file seek h 0
file read h line
quietly while r(eof) == 0 {
    file read h line
}
display "[`line'] " r(eof)
file seek h 0
file read h line
noisily while r(eof) == 0 {
    file read h line
}
display "[`line'] " r(eof)
file seek h 0
file read h line
set trace on
while r(eof) == 0 {
    file read h line
}
set trace off
display "[`line'] " r(eof)
file close h
