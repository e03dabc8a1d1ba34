* local ++name and --name step a counter's digits in place: each text
* against the value the number one more or one less gives, typed and in a
* loop's kept line, where the digits carry or borrow past the first one,
* and where the text is no plain counter (leading zeros, a sign, a
* fraction, an exponent, blanks, 15 digits and past them, a word, nothing).
foreach v in 0 1 9 10 99 100 109 190 007 -1 -10 0.1 1e15 999999999999999 1000000000000000 {
    local i `v'
    local ++i
    local j `v'
    local --j
    display "`v': `i' `j'"
}
local i " 5 "
local ++i
display "[`i']"
local i abc
capture noisily local ++i
display "`i' " _rc
local i
capture noisily local ++i
display _rc
local i 9
display "`i++' `i' `++i' `i' `i--' `--i' `i'"
local i 007
display "`i++' `i'"
local i 100
local k 0
while `k' < 3 {
    local --i
    local ++k
}
display "`i' `k'"

* forvalues runs the passes of a body of kept number lines in one piece;
* each loop has a twin whose body holds a line that is no number line (local
* pad x), which runs every pass line by line: both must leave the same.
local s 0
forvalues j = 1/100000 {
    local s = `s' + `j'
}
display "`s' [`j']"
local s 0
forvalues j = 1/100000 {
    local pad x
    local s = `s' + `j'
}
display "`s' [`j']"
* Values that are no plain integer: a fractional step, a range through
* negative numbers into positive ones, a step down, and a product that
* outgrows 15 digits in the second of two lines (its text then an exponent).
foreach r in "0.5(0.5)5" "-5/5" "10(-3)-4" "1(2)10" "1/30" {
    local s 0
    local p 1
    forvalues j = `r' {
        local s = `s' + `j'
        local p = `p' * 4
    }
    local s2 0
    local p2 1
    forvalues j = `r' {
        local pad x
        local s2 = `s2' + `j'
        local p2 = `p2' * 4
    }
    display "`r': `s' `p' | `s2' `p2'"
}
* The body changes the loop's own local, and counts with local ++name.
local s 0
local c 0
forvalues j = 1/5 {
    local j = `j' + 10
    local s = `s' + `j'
    local ++c
}
display "`s' `c' [`j']"
local s 0
local c 0
forvalues j = 1/5 {
    local pad x
    local j = `j' + 10
    local s = `s' + `j'
    local ++c
}
display "`s' `c' [`j']"
* In a loop of another loop, and around a loop of its own.
local n 0
forvalues i = 1/3 {
    forvalues j = 1/4 {
        local n = `n' + `j'
    }
}
display "`n' [`i'] [`j']"
* The body's local holds a word: the first pass fails, the loop with it.
local s abc
capture noisily forvalues j = 1/3 {
    local s = `s' + `j'
}
display "`s' [`j'] " _rc
* The local turns into a word after some passes (a line of another kind
* redefines it); continue and break end passes.
local s 0
capture noisily forvalues j = 1/6 {
    local s = `s' + `j'
    if `j' == 3 local s three
}
display "`s' [`j'] " _rc
local s 0
forvalues j = 1/10 {
    local s = `s' + `j'
    if `j' == 4 continue, break
}
display "`s'"
* The body sets the loop's local to a text, or reads a local set by a
* later line of the pass before.
local s 0
forvalues j = 1/3 {
    local s = `s' + `j'
    local j x
}
display "`s' [`j']"
local a 1
local b 0
forvalues j = 1/6 {
    local a = `a' + `b'
    local b = `a' * 2
}
display "`a' `b'"
local a 1
local b 0
forvalues j = 1/6 {
    local pad x
    local a = `a' + `b'
    local b = `a' * 2
}
display "`a' `b'"
* An empty body, and a range with no pass.
forvalues j = 1/3 {
}
local s 0
forvalues j = 5/1 {
    local s = `s' + `j'
}
display "`s' [`j']"

* local name text in a loop stores the text as the command does, trimmed
* of its blanks; a text with quotes, a leading "=" or ":" or a reference
* takes the command's own path.
forvalues k = 1/2 {
    local t   hello   world
    local u it's,x
    local v a:b
    local w 1 + 2
    local x ==k
    local y "quoted  text"
    local z x`k'
}
display "[`t'] [`u'] [`v'] [`w'] [`x'] [`y'] [`z']"
local n 0
while `n' < 3 {
    local t pass `n'
    local u plain
    local ++n
}
display "[`t'] [`u'] `n'"
* A text line before and after the value it sets is read as a number.
local n 0
local v 5
while `n' < 4 {
    local v = `v' + `n'
    local ++n
    local v 10
}
display "`v' `n'"
* Shapes beside the passes: two operators, and a second line of text.
local i = 0
while `i' < 1000 {
    local i = `i' + 2 - 1
}
display "`i'"
local i = 0
while `i' < 1000 {
    local i = `i' + 1
    local j x
}
display "`i' `j'"
