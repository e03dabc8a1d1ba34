* A while loop whose condition and body are kept number lines runs its
* passes in one piece; what it leaves must be what the same lines leave run
* one by one. Each loop below has a twin whose body holds a line that is no
* kept one (local pad x), which runs every pass line by line.
*
* The counter: the value's text as the assignment stores it, a million
* passes and a loop that ends where it starts.
local i = 0
while `i' < 1000000 {
    local i = `i' + 1
}
display "`macval(i)' " length("`i'")
local i = 0
while `i' < 1000 {
    local pad x
    local i = `i' + 1
}
display "`macval(i)' " length("`i'")
local i = 7
while `i' < 3 {
    local i = `i' + 1
}
display "`i'"
* Values that leave the integers of 15 digits: growing past them, shrinking
* to fractions, dividing by zero to missing, and a counter kept by a line
* whose number the condition also holds.
local i = 1
while `i' < 1e40 {
    local i = `i' * 7
}
display "`i'"
local i = 1
while `i' < 1e40 {
    local pad x
    local i = `i' * 7
}
display "`i'"
local i = 100000
local n = 0
while `i' > 1 {
    local i = `i' / 3
    local n = `n' + 1
}
display "`i' `n'"
local d = 6
local n = 0
while `n' < 9 {
    local n = `n' + 1
    local d = `d' - 1
    local r = 12 / `d'
}
display "`n' `d' `r'"
local d = 6
local n = 0
while `n' < 9 {
    local pad x
    local n = `n' + 1
    local d = `d' - 1
    local r = 12 / `d'
}
display "`n' `d' `r'"
local i = 0
while `i' < 30 {
    local i = `i' + 1
    local z = `i' * 0
    local r = 12 / `z'
}
display "`i' `z' `r'"
local i = 999999999999990
while `i' < 1000000000000005 {
    local i = `i' + 1
}
display "`i'"
local i = 999999999999990
while `i' < 1000000000000005 {
    local pad x
    local i = `i' + 1
}
display "`i'"
local i = 0
local j = 0
while `i' < 20 {
    local i = `i' + 1
    local j = `i' * `i'
    local k = `j' - 20
}
display "`i' `j' `k'"
* Passes of every length up to twelve and around the polls of events, in a
* loop of another loop.
forvalues n = 1/12 {
    local i = 0
    local s = 0
    while `i' < `n' {
        local i = `i' + 1
        local s = `s' + `i'
    }
    display "`n': `i' `s'"
}
foreach n in 49 50 51 99 100 101 199 200 201 {
    local i = 0
    while `i' < `n' {
        local i = `i' + 1
    }
    display "`n': `i'"
}
* Nested loops, the inner one run in one piece each outer pass.
local n = 0
local i = 0
while `i' < 30 {
    local i = `i' + 1
    local j = 0
    while `j' < `i' {
        local j = `j' + 1
        local n = `n' + `j'
    }
}
display "`i' `j' `n'"
* A program with a loop, run twice: the second run finds its lines kept.
program define count_to, rclass
    args top
    local i = 0
    local s = 0
    while `i' < `top' {
        local i = `i' + 1
        local s = `s' + `i'
    }
    display "count_to `top': `i' `s'"
    return scalar last = `i'
end
count_to 500
count_to 500
count_to 0
display r(last)
* An error in a later pass of an outer loop, after inner loops run in one
* piece: its message and code; traced from the second pass on, the lines
* named as they run.
program define fails_later
    local i = 0
    while `i' < 5 {
        local i = `i' + 1
        local j = 0
        local m = 36 / `i' / `i'
        while `j' < `m' {
            local j = `j' + 1
        }
        if `i' == 2 set trace on
        if `i' == 3 confirm integer number `j'.5
    }
end
capture noisily fails_later
display _rc
set trace off
fails_later
set trace off
display _rc
* capture, quietly and noisily in front of a loop.
local i = 0
capture while `i' < 250 {
    local i = `i' + 1
}
display "`i' " _rc
local i = 0
quietly while `i' < 250 {
    local i = `i' + 1
}
display "`i'"
local i = 0
noisily while `i' < 250 {
    local i = `i' + 1
}
display "`i'"
* Traced, every line of every pass is shown.
local i = 0
set trace on
while `i' < 3 {
    local i = `i' + 1
}
set trace off
display "`i'"
