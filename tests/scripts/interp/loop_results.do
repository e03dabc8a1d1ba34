* A loop's condition or assignment that reads a saved result is compiled
* with the value it read; every change of the result (its value, its kind,
* its presence) gives the new meaning on the next pass.
program define setr, rclass
    if "`1'" == "none" exit
    if "`2'" == "text" {
        return local x "`1'"
        exit
    }
    return scalar x = `1'
end
setr 0
local n = 0
while r(x) < 3 {
    local n = `n' + 1
    local twice = r(x) * 2
    display "`n': `twice'"
    setr `n'
}
* The result takes the value of a literal of the same text, then another.
local n = 0
while r(x) != 5 {
    local n = `n' + 1
    local v = r(x) + 5
    display "`n': `v'"
    if `n' == 2 setr 5
    else setr 5.5
}
* The result turns into text, then goes.
local n = 0
capture noisily while r(x) < 10 {
    local n = `n' + 1
    display "`n'"
    if `n' == 2 setr abc text
    else setr `n'
}
display "`n'"
setr 1
local n = 0
while r(x) < 10 {
    local n = `n' + 1
    local v = r(x) + 1
    display "`n': [`v']"
    if `n' == 3 continue, break
    setr none
}
* The same condition on a block and on a line of its own.
setr 1
forvalues pass = 1/2 {
    if r(x) == 1 {
        display "block `pass'"
    }
    if r(x) == 1 display "line `pass'"
    setr 2
}
* A result that is a matrix, read by name in a loop.
program define setm, rclass
    matrix m = (1, 2)
    return matrix x = m
end
setm
forvalues pass = 1/2 {
    capture noisily local v = r(x) + 1
    display "`pass': [`v']"
    setr `pass'
}
