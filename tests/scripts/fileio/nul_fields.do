* A NUL byte ends the value of its field, numeric or string: every reader
* of text data counts each field so cut once and names the line of the
* first. Each case is written twice: as h.csv (a line of names first) for
* the delimited readers, and as d.txt (the data alone) for infile, its
* dictionary and infix; a is in columns 1-3, b in 5-9, and @ stands for a
* NUL byte.
quietly cd "`c(tmpdir)'"
program nulcase
    file open h using h.csv, write replace
    file open d using d.txt, write replace
    file write h "a,b" _n
    while `"`1'"' != "" {
        local rest `"`1'"'
        while strpos(`"`rest'"', "@") {
            local at = strpos(`"`rest'"', "@")
            local head = substr(`"`rest'"', 1, `at' - 1)
            file write h `"`head'"' _char(0)
            file write d `"`head'"' _char(0)
            local rest = substr(`"`rest'"', `at' + 1, .)
        }
        file write h `"`rest'"' _n
        file write d `"`rest'"' _n
        macro shift
    }
    file close h
    file close d
end
program readall
    * the values each reader must make
    args a2 b2 a4 b4
    file open fh using d.dct, write replace
    file write fh "dictionary using d.txt {" _n "_column(1) a %3f" _n "_column(5) str5 b %5s" _n "}" _n
    file close fh
    foreach r in insheet import split free dict infix {
        display "--- `r'"
        if "`r'" == "insheet" insheet using h.csv, clear
        if "`r'" == "import" import delimited using h.csv, clear
        if "`r'" == "split" import delimited using h.csv, clear bindquote(strict)
        if "`r'" == "free" infile a str5 b using d.txt, clear
        if "`r'" == "dict" infile using d.dct, clear
        if "`r'" == "infix" infix a 1-3 str5 b 5-9 using d.txt, clear
        assert a[2] == `a2' & b[2] == "`b2'" & a[4] == `a4' & b[4] == "`b4'"
    }
end
* a NUL in a number
nulcase "  1,   xx" "3@4,   yy" "  5,   zz" "  7,   ww"
readall 3 yy 7 ww
* a NUL in a string
nulcase "  1,   xx" "  3,ab@cd" "  5,   zz" "  7,   ww"
readall 3 ab 7 ww
* two fields cut on one line: each counted
nulcase "  1,   xx" "3@9,ab@cd" "  5,   zz" "  7,   ww"
readall 3 ab 7 ww
* fields cut on two lines: the first is named
nulcase "  1,   xx" "  3,   yy" "  5,z@zzz" "7@1,   ww"
readall 3 yy 7 ww
* data that follow their dictionary: the line is the file's, the
* dictionary's own lines counted; a strL holds text, which a NUL ends too
file open fh using inline.dct, write replace
file write fh "dictionary {" _n "_column(1) a %3f" _n "_column(5) strL b %5s" _n "}" _n
file write fh "  1,   xx" _n "3" _char(0) "4,ab" _char(0) "cd" _n
file close fh
infile using inline.dct, clear
assert a[2] == 3 & b[2] == "ab" & strlen(b[2]) == 2
* a file long enough to be read in parts: the line is the file's, counted
* over the parts before the one that holds it
local pad = 250 * "x"
file open fh using big.csv, write replace
file write fh "a,b" _n
forvalues i = 1/1100 {
    if `i' == 1050 file write fh "9" _char(0) "9,`pad'" _n
    else if `i' == 1090 file write fh "`i',y" _char(0) "`pad'" _n
    else file write fh "`i',`pad'" _n
}
file close fh
insheet using big.csv, clear
assert a[1050] == 9 & b[1090] == "y" & _N == 1100
import delimited using big.csv, clear bindquote(strict)
assert a[1050] == 9 & b[1090] == "y" & _N == 1100
* a file of more lines than the observations allowed is read line by line,
* and the observations before the limit are kept: their cut fields too are
* counted and the first named
file open fh using over.csv, write replace
file write fh "a,b" _n
forvalues i = 1/1201 {
    if `i' == 700 file write fh "7" _char(0) "7,x" _char(0) "x" _n
    else file write fh "`i',x" _n
}
file close fh
capture noisily insheet using over.csv, clear
assert _N == 1200 & a[700] == 7 & b[700] == "x"
* a NUL past the characters an old version keeps is dropped with the rest
* of its field: it cuts nothing
file open fh using long.txt, write replace
file write fh "`pad'" _char(0) "y 1" _n
file close fh
version 12: infile str244 s n using long.txt, clear
assert strlen(s[1]) == 244 & n[1] == 1
