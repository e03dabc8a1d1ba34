* braces that start no directive are shown as they are, however many
local a "{"
local b "}"
forvalues i = 1/9 {
    local a "`a'`a'"
    local b "`b'`b'"
}
display "`a'"
display "`a'x`b'"
* directives nested too deep are shown as text
local c "{bf:"
forvalues i = 1/8 {
    local c "`c'`c'"
}
display "`c'deep`b'"
global braces "`a'"
macro list braces
display "done"
