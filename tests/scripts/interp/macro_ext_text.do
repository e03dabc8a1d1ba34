* word counts and picks the blank-separated words; a quoted string is one word.
local n : word count a "b c" d
local w : word 3 of a "b c" d
display "`n' [`w']"
display `"[`:word count'] [`:word count   a   b  '] [`:word 2 of a "b c" d'] [`:word 5 of a b']"'
local w : word 3 of a  b `"x "y" z"' w
macro list _w
local w : word 0 of a b
local w : word -1 of a b
local w : word 1.5 of a b
local w : word 2 a b
local w : word
* subinstr substitutes in a copy of a macro; the macro stays as it was.
local x a ab a
foreach o in "" ", all" ", word" ", word all" ", w a" {
    local y : subinstr local x "a" "b"`o'
    display "[`o'] `y'"
}
display "`x'"
local x aaa
local y : subinstr local x "a" "aa", all count(local k)
display "`y' `k'"
local y : subinstr local x "x" "y", count(local k)
display "[`y'] `k'"
local y : subinstr local x "aa" "", all c(global K)
display "[`y'] $K"
global G "the cat the end"
local y : subinstr global G "the " ""
display "`y'"
local y : subinstr local nosuch "a" "b"
display "[`y']"
local y : subinstr local x "" "b"
local y : subinstr local x a "b"
local y : subinstr local x "a" "b", nosuch
local y : subinstr local x "a" "b" extra
local y : subinstr x "a" "b"
local y : subinstr local x "a" "b", count(k)
* piece breaks a string at blanks into pieces of at most # characters.
forvalues i = 1/4 {
    display "`i': [`:piece `i' 5 of "this is a test"']"
}
display "[`:piece 1 3 of "abcdefgh"'] [`:piece 2 3 of "abcdefgh"'] [`:piece 1 3 of "abcdefgh", nobreak'] [`:piece 2 3 of "abcdefgh  xy", nobreak']"
display "[`:piece 1 2 of "äöü"'] [`:piece 1 2 of "äöü", byte']"
local p : piece 2 4 of `"a "b" c "d""'
macro list _p
local p : piece 0 5 of "abc"
local p : piece 1 1 of "abc"
local p : piece 1 5 "abc"
local p : piece 1 5 of abc
local p : piece 1 5 of "abc", wrong
* Regular expressions: match, then the subexpressions of the last match.
local s : regexsubexp 1
local m : regexmatch "abc123" "([a-z]+)([0-9]+)"
display "`m' [`:regexsubexp 0'] [`:regexsubexp 1'] [`:regexsubexp 2']"
local s : regexsubexp 3
local s : regexsubexp 10
local s : regexsubexp x
local m : regexmatch "xyz" "([a-z]+)([0-9]+)"
display "`m'"
local s : regexsubexp 0
local m : regexmatch `"say "hi""' `""([a-z]+)""'
display `"`m' [`:regexsubexp 1']"'
local m : regexmatch "a" "a" "b"
local m : regexmatch "a" "(a"
local s : regexsubexp 0
* regexreplace: the count says how many matches are replaced (negative: all).
program define rr
    local r : regexreplace `0'
    display `"[`r']"'
end
rr "aaa" "a" "b"
rr "aaa" "a" "b" 2
rr "aaa" "a" "b" -1
rr "aaa" "^a" "b" -1
rr "abc" "x" "y"
rr "abc" "x" "y" -1
rr "abc" "^" "X"
rr "abc" "x*" "" -1
rr "a-b-c" "-" "" -1
rr "a1b22c" "[0-9]+" "#" -1
rr "abc" "b" `"a "q" z"'
rr "" "x*" "y"
local r : regexreplace "aaa" "a" "b" 0
display "`r'"
local r : regexreplace "abc" "b*" "-" -1
local r : regexreplace "abc" "b" "x" 1.5
local r : regexreplace "abc" "b" "x" 1 2
local r : regexreplace "abc" "b"
* a replacement forgets the subject of the last match
local m : regexmatch "abc" "b"
local r : regexreplace "abc" "b" "x"
local s : regexsubexp 0
