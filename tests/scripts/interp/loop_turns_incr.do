* A while loop whose body holds local ++name or --name among kept number
* lines runs its passes in one piece; what it leaves must be what the same
* lines leave run one by one. Each loop has a twin whose body holds a line
* that is no kept one (local pad x), which runs every pass line by line.
* Counting up a million, and down past zero to negative numbers.
local i = 0
while `i' < 100000 {
    local ++i
}
display "`macval(i)' " length("`i'")
local i = 0
while `i' < 100000 {
    local pad x
    local ++i
}
display "`macval(i)' " length("`i'")
local i 12
while `i' > -3 {
    local --i
}
display "`i'"
local i 12
while `i' > -3 {
    local pad x
    local --i
}
display "`i'"
* Texts that change their length (9 to 10, 100 to 99), leave the integers
* of 15 digits or are no plain integer (a fraction, an exponent, blanks).
local i 5
while `i' < 12 {
    local ++i
}
display "`i'"
local i 5
while `i' < 12 {
    local pad x
    local ++i
}
display "`i'"
local j 104
while `j' > 96 {
    local --j
}
display "`j'"
local j 104
while `j' > 96 {
    local pad x
    local --j
}
display "`j'"
local k 999999999999997
while `k' < 1000000000000002 {
    local ++k
}
display "`k'"
local k 999999999999997
while `k' < 1000000000000002 {
    local pad x
    local ++k
}
display "`k'"
local f 0.5
while `f' < 4 {
    local ++f
}
display "`f'"
local f 0.5
while `f' < 4 {
    local pad x
    local ++f
}
display "`f'"
local e 1e3
while `e' < 1003 {
    local ++e
}
display "`e'"
local e 1e3
while `e' < 1003 {
    local pad x
    local ++e
}
display "`e'"
local b " 7 "
while `b' < 9 {
    local ++b
}
display "[`b']"
local b " 7 "
while `b' < 9 {
    local pad x
    local ++b
}
display "[`b']"
* Beside kept assignments, and in a loop of another loop.
local n 0
local s 0
while `n' < 100 {
    local ++n
    local s = `s' + `n'
    local --s
}
display "`n' `s'"
local n 0
local s 0
while `n' < 100 {
    local pad x
    local ++n
    local s = `s' + `n'
    local --s
}
display "`n' `s'"
local t 0
forvalues m = 1/5 {
local n 0
while `n' < `m' {
    local ++n
    local t = `t' + `n'
}
}
display "`n' `t'"
local t 0
forvalues m = 1/5 {
local n 0
while `n' < `m' {
    local pad x
    local ++n
    local t = `t' + `n'
}
}
display "`n' `t'"
* Errors: the counter turns into a word; a local that is not there.
local i 0
capture noisily while `i' < 10 {
    local ++i
    if `i' == 4 local i four
}
display "`i' " _rc
local i 0
capture noisily while `i' < 10 {
    local pad x
    local ++i
    if `i' == 4 local i four
}
display "`i' " _rc
local i 0
capture noisily while `i' < 10 {
    local ++i
    local ++nothere
}
display "`i' " _rc
local i 0
capture noisily while `i' < 10 {
    local pad x
    local ++i
    local ++nothere
}
display "`i' " _rc
* Traced, every line of every pass is shown.
local i = 0
set trace on
while `i' < 2 {
    local ++i
}
set trace off
display "`i'"
