* A loop's lines that ran as kept assignments, and its closing brace, run
* again without being read while the program holding them is unchanged;
* whatever changes must give the line as written.
* A program dropped and defined again with other lines in the same places
* runs its new lines.
program define steps
    local i = 0
    while `i' < 5 {
        local i = `i' + 1
    }
    display "steps: `i'"
end
steps
steps
program drop steps
program define steps
    local i = 0
    while `i' < 5 {
        local i = `i' + 2
    }
    display "steps again: `i'"
end
steps
program drop steps
* Nested loops, each line kept, and an inner loop that runs no pass.
local n = 0
local i = 0
while `i' < 4 {
    local i = `i' + 1
    local j = 0
    while `j' < `i' {
        local j = `j' + 1
        local n = `n' + `j'
    }
    local k = 9
    while `k' < 3 {
        local k = `k' + 1
    }
}
display "`i' `j' `k' `n'"
* Blank lines and comments between a loop's lines, in a program and typed.
program define gaps
    local i = 0
    local s = 0
    while `i' < 6 {

        * the counter
        local i = `i' + 1

        local s = `s' + `i'
        * the end

    }
    display "gaps: `i' `s'"
end
gaps
gaps
program drop gaps
local i = 0
local s = 0
while `i' < 6 {

    * the counter
    local i = `i' + 1

    local s = `s' + `i'

}
display "`i' `s'"
* A body that makes an object on some passes, changes what its local holds,
* and switches trace on and off in the middle.
local i = 0
local t = 1
while `i' < 8 {
    local i = `i' + 1
    if `i' == 3 scalar made = `i'
    local t = `t' * 1000
    if `i' == 5 set trace on
    local u = `i' - 10
    if `i' == 6 set trace off
}
display "`i' `t' `u' " made
scalar drop made
* A value that stops being an integer, one that ends as a string, and an
* error on a later pass that stops the loop.
local i = 0
local h = 64
while `i' < 9 {
    local i = `i' + 1
    local h = `h' / 2
}
display "`i' `h'"
local i = 0
local w = 0
while `i' < 4 {
    local i = `i' + 1
    local w = `w' + `i'
    if `i' == 2 local w "a"
}
display "`i' `w'"
local i = 0
capture noisily while `i' < 6 {
    local i = `i' + 1
    local q = 1 + `i' * (`i' < 4)
    if `i' == 4 local i = "x"
}
display "_rc `q'"
* A version before 7 in the middle of the loop takes the full path for the
* lines after it.
local i = 0
while `i' < 4 {
    local i = `i' + 1
    if `i' == 2 version 6
    local v = `i' + 100
}
version 14
display "`i' `v'"
* Inside a program called from a loop, and a program that loops itself.
program define inner
    local a = 0
    while `a' < 3 {
        local a = `a' + 1
    }
    c_local got `a'
end
local i = 0
local g = 0
while `i' < 3 {
    local i = `i' + 1
    inner
    local g = `g' + `got'
}
display "`i' `g'"
program drop inner
