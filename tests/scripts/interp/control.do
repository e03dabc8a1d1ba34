* forvalues: a range with a step, counting down
forvalues i = 10(-2)1 {
    local seen `seen' `i'
}
macro list _seen
* a second number with to (or :) sets the step
local seen
forvalues i = 1 3 to 9 {
    local seen `seen' `i'
}
macro list _seen
local seen
forvalues i = 0(.25)1 {
    local seen `seen' `i'
}
macro list _seen
* a fractional step that is not exact in binary still reaches the end value
local seen
forvalues i = 0(.1).3 {
    local seen `seen' `i'
}
macro list _seen
local seen
forvalues i = 1(-.1).7 {
    local seen `seen' `i'
}
macro list _seen
* a range that is empty runs nothing, and the loop macro is gone afterwards
forvalues i = 5/1 {
    error 459
}
macro list _i
* the header is read anew for each loop: macros in it are taken when it runs
local n 3
forvalues i = 1/`n' {
    scalar last = `i'
}
scalar list last
* a step of zero
forvalues i = 1(0)5 {
}
* foreach over words, strings and compound strings
local seen
foreach w in alpha "beta gamma" `"delta "d" "' {
    local seen `"`seen' [`w']"'
}
macro list _seen
* of local, of global and of numlist
local fruits apple pear
global colours red green
local seen
foreach f of local fruits {
    foreach c of global colours {
        local seen `seen' `c'_`f'
    }
}
macro list _seen
local seen
foreach k of numlist 1/3 10(5)20 {
    local seen `seen' `k'
}
macro list _seen
* ferest() holds what the loop has not yet used
foreach w in a b c {
    local rest`w' `ferest()'
}
macro list _resta _restb
* foreach of an unknown kind
foreach w of things a b {
}
* while tests its condition each time round
local i 0
while `i' < 4 {
    local i = `i' + 1
}
macro list _i
* continue goes on with the next round, continue, break leaves the loop
local seen
forvalues i = 1/6 {
    if `i' == 2 | `i' == 4 continue
    if `i' == 5 {
        continue, break
    }
    local seen `seen' `i'
}
macro list _seen
* continue outside a loop
continue
* an error inside a loop ends it; the rest of the body is read, not run
local seen
foreach w in a b c {
    local seen `seen' `w'
    if "`w'" == "b" error 459
}
macro list _seen
* if with a block, else with a block or a single line
local x 5
if `x' > 3 {
    local size big
}
else {
    local size small
}
macro list _size
if `x' > 10 local size huge
else if `x' > 4 local size medium
else local size small
macro list _size
* if must not be followed by else on one line, and needs a command or a brace
if 1 else
if 1
* a loop under capture: the failure ends the loop silently, noisily shows it
capture foreach w in a b {
    error 459
}
scalar rc = _rc
scalar list rc
local seen
capture noisily forvalues i = 1/3 {
    if `i' == 2 error 459
    local seen `seen' `i'
}
macro list _seen
* a loop word that comes out of a macro
local loop forvalues
`loop' i = 1/2 {
