* Loops whose bodies copy locals (local s `i') or whose lines call
* functions run their passes in one piece; what they leave must be what the
* same lines leave run one by one. Each loop below has a twin whose body
* holds a line that is no kept one (local pad x), which runs every pass
* line by line.
*
* Copies of the loop's own local, with text around them, at the top level
* and nested in another loop.
forvalues i = 1/1000 {
    local s `i'
}
display "`s'"
forvalues i = 1/1000 {
    local pad x
    local s `i'
}
display "`s'"
forvalues i = 1/12 {
    local s a`i'b
    local t `s'-`i'
}
display "`s' `t'"
forvalues i = 1/12 {
    local pad x
    local s a`i'b
    local t `s'-`i'
}
display "`s' `t'"
local all
forvalues j = 1/3 {
    forvalues i = 1/4 {
        local s `i'`j'
        local all `all'`s'
    }
}
display "`all'"
forvalues i = 0(.25)1.5 {
    local s `i'
    local t `s'
}
display "`s' `t'"
forvalues i = -3/-1 {
    local s x`i'
}
display "`s'"
* Values that a copy does not store as they stand: blanks inside and at the
* ends, an equals sign first, quotes, nothing; the line then runs as it
* always does, in the passes and alone.
foreach w in `"" x ""' "=1+2" `"a"b"' "" {
    local v a b
    forvalues i = 1/3 {
        local s `v'
        local v `w'
    }
    display `"[`s'] [`v']"'
    local v a b
    forvalues i = 1/3 {
        local pad x
        local s `v'
        local v `w'
    }
    display `"[`s'] [`v']"'
}
* A copy of a local that another line of the body counts up, in a while
* loop, and a copy read as a number by the next line.
local i = 0
while `i' < 500 {
    local ++i
    local c `i'
    local d = `c' * 2
}
display "`i' `c' `d'"
local i = 0
while `i' < 500 {
    local pad x
    local ++i
    local c `i'
    local d = `c' * 2
}
display "`i' `c' `d'"
* Functions in the condition and the body.
local i = 0
local s = 0
while max(`i', 0) < 1000 {
    local i = max(`i', 0) + 1
    local s = `s' + mod(`i', 7) * sqrt(`i') - abs(`i' - 500)
}
display "`i' `s'"
local i = 0
local s = 0
while max(`i', 0) < 1000 {
    local pad x
    local i = max(`i', 0) + 1
    local s = `s' + mod(`i', 7) * sqrt(`i') - abs(`i' - 500)
}
display "`i' `s'"
local s = 0
forvalues j = 1/2000 {
    local s = `s' + round(ln(`j'), .01) * cond(mod(`j', 2), 1, -1)
}
display "`s'"
local s = 0
forvalues j = 1/2000 {
    local pad x
    local s = `s' + round(ln(`j'), .01) * cond(mod(`j', 2), 1, -1)
}
display "`s'"
set seed 2024
local u = 0
forvalues j = 1/100 {
    local u = `u' + runiform()
}
display "`u'"
set seed 2024
local u = 0
forvalues j = 1/100 {
    local pad x
    local u = `u' + runiform()
}
display "`u'"
* The same lines, their locals turned to text or fractions mid-loop.
local i = 0
local s = 0
capture noisily while `i' < 10 {
    local i = `i' + 1
    local s = max(`s', `i') + 1
    if `i' == 4 local s = 2.5
    if `i' == 6 local s abc
}
display "`i' `s'"
