* The lines of a loop run again and again: a line's first word, whether
* written or made by a macro, glued to a reference or standing apart, is
* read afresh from the line as each pass expands it.
local n = 0
foreach c in display "display" di {
    `c' "`c'"
    capture noisily di`n' "glued `n'"
    local n = `n' + 1
}
local cmds "display list"
forvalues i = 1/2 {
    local w : word `i' of `cmds'
    capture noisily `w' `i'
}
* The same text under another version, and a command word whose program
* goes between passes.
program define myprog
    display "myprog `1'"
end
local i = 0
while `i' < 2 {
    local i = `i' + 1
    capture noisily myprog `i'
    capture program drop myprog
}
forvalues v = 1/2 {
    if `v' == 2 version 7
    display c(version)
    capture noisily forv j = 1/1 {
        display "forv `j'"
    }
}
version 13
* Escapes and dollars before the first word and after it
global G display
forvalues i = 1/2 {
    $G "dollar `i'"
    display "\`i' `i'"
    display "\$G"
}
macro drop G
* Trace shows plain lines and lines with references the same way on
* every pass.
set trace on
forvalues i = 1/2 {
    display "plain"
    display "ref `i'"
}
set trace off
