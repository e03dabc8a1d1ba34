* The list functions read macros as lists of words and quoted strings.
local l a b a c b
local sorted b "a c" a
local cl `"`"x"' "y z" w `"p"q"'"'
local q `"a "b c" `"d e"' f"'
local e
local three a a a
local sp `"  x   "y  z"  x "'
foreach f in uniq dups sort sizeof retokenize retok clean {
    display `"`f': [`:list `f' l'] [`:list `f' e'] [`:list `f' three']"'
    foreach m in sorted cl q sp {
        local r : list `f' `m'
        local r "[`r']"
        macro list _r
    }
}
* posof finds the first equal element; quotes take no part.
local p a b b "c d"
display "`:list posof "b" in p' `:list posof "x" in p' `:list posof `"c d"' in p' `:list posof "a" in e'"
* The operator forms: for each pair of lists, union, intersection, difference, inclusion and the two equalities.
program define ops
    local A `1'
    local B `2'
    display `"[`A'] [`B']: |[`:list A | B'] &[`:list A & B'] -[`:list A - B'] in[`:list A in B'] ==[`:list A == B'] ===[`:list A === B']"'
end
ops "a b" "b c"
ops "a b b" "b"
ops "a a" "a"
ops "a b" "b a"
ops "" ""
ops "a b c" ""
ops "" "a b"
ops "a b a b" "b a a"
ops "x y x" "x x"
ops "a b" "a b"
* Quotes take no part in comparing elements; each result keeps the quoting of the list it comes from.
local A a "b c" `"d"'
local B d `"b c"' x
local r : list A | B
macro list _r
local r : list A & B
macro list _r
local r : list A - B
macro list _r
display "`:list A in B' `:list A === B'"
* The operand forms: a bare name (a local), local name, global name and the parenthesised forms.
global G b c
local L a b
display "`:list L | global G' `:list local L & global(G)' `:list local(L) - G' `:list uniq global G'"
* The difference removes the last occurrences still standing; the quoting of A is kept.
local A a "b" c b `"b"'
local B b
display `"`:list A - B'"'
local B b b
display `"`:list A - B'"'
* Errors: an unknown operator, something after a complete form, bad names, missing parentheses.
local x : list L + L
local x : list uniq L L
local x : list sizeof
local x : list L |
local x : list posof b in L
local x : list posof "b" of L
local x : list posof "b" in L extra
local x : list uniq local(L
local x : list uniq 1a.b
local x : list uniq global
display "`:list L ~ L'|"
* Long lists: a union that does not fit fails; the other forms keep the elements that fit.
local k
local q
forvalues i = 1/100 {
    local k `k' ab
    local q `q' a"b
}
local big
local big2
local many
forvalues i = 1/130 {
    local big `big' `k'
    local big2 `big2' `k'
    local many `many' `q'
}
local big2 : subinstr local big2 "ab" "cd", all
display "`:list sizeof big' `:list sizeof big2' `:length local big' `:length local many' `c(macrolen)'"
local u x
local u : list big | big2
display "`u'"
local u : list big | big
display "`:list sizeof u'"
local c : list clean many
display "`:list sizeof c' `:length local c'"
