* Input that nests or grows past what the language holds fails with the
* language's own error, quickly, and the session goes on.
*
* Expressions nested too deep are too long (130), whatever does the
* nesting: unary operators, parentheses, calls, chains of one operator.
local m -
forvalues i = 1/15 {
    local m `m'`m'
}
display `m'1
local m !
forvalues i = 1/15 {
    local m `m'`m'
}
display `m'1
local e 1
forvalues i = 1/300 {
    local e (`e')
}
display `e'
local e 1
forvalues i = 1/300 {
    local e abs(`e')
}
display `e'
local e 1
forvalues i = 1/300 {
    local e -(`e')
}
display `e'
local e 1
forvalues i = 1/300 {
    local e `e'+1
}
display `e'
local e 1
forvalues i = 1/300 {
    local e `e'^1
}
display `e'
local e "a"
forvalues i = 1/300 {
    local e `e'+"a"
}
display `e'
* Nesting within the limits still compiles.
local e 7
forvalues i = 1/60 {
    local e -abs((`e'))
}
display `e'
*
* Blocks nested past 1000 levels are not run: the block that would open
* past the limit fails (1000) and is read through without running anything
* in it. Skipped code nested that deep is simply read through.
shell awk 'BEGIN { for (i = 0; i < 1100; i++) print "if 1 {"; print "global reached inner"; for (i = 0; i < 1100; i++) print "}"; print "global reached after" }' > ~/deep.do
global reached
capture noisily run ~/deep.do
display _rc
display "[$reached]"
shell awk 'BEGIN { print "if 0 {"; for (i = 0; i < 1100; i++) print "if 1 {"; print "global reached inner"; for (i = 0; i < 1100; i++) print "}"; print "}"; print "global reached after" }' > ~/deep.do
run ~/deep.do
display "[$reached]"
shell awk 'BEGIN { for (i = 0; i < 900; i++) print "if 1 {"; print "global reached inner"; for (i = 0; i < 900; i++) print "}" }' > ~/deep.do
run ~/deep.do
display "[$reached]"
*
* A version number of many digits is invalid syntax, not an overflow.
version 99999999999999
version 12.99999999999999999
version
*
* forvalues counts its steps allowing for the rounding of both ends, so a
* step small beside the values still reaches the end.
forvalues i = 1(.0000001)1.0000003 {
    display `i'
}
forvalues i = 1000000(.001)1000000.003 {
    display %14.3f `i'
}
forvalues i = 1(.0000001)1.00000025 {
    display `i'
}
*
* Compound quotes nested thirty deep expand at once.
display ``````````````````````````````''''''''''''''''''''''''''''''
local q `"`"`"`"`"`"`"`"`"`"`"`"`"`"`"x"'"'"'"'"'"'"'"'"'"'"'"'"'"'"'
display `"`q'"'
local x inner
display "``````````x''''''''''"
*
* A macro that doubles until the line cannot hold it stops with 920.
local d ab
forvalues i = 1/20 {
    local d `d'`d'
}
*
* A string repeated past the longest string any variable holds is refused
* before it is built; the dataset and the macros are untouched.
set obs 3
generate s = "ab" * 3
generate z2 = "a" * 3e29
local z = "a" * 3e29
display "[`z']"
replace s = "a" * 3e29
display s[1]
display "reached"
