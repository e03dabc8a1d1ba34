* typed matrices are named r1 ... and c1 ...
matrix input A = (1 2 3 \ 4 5 6)
local c : colnames A
display "`c'"
local r : rownames A
display "`r'"
* names run out: the last name repeats, each element keeping its equation
matrix input M = (1,2,3\4,5,6\7,8,9)
matrix rownames M = a b
local r : rownames M
display "`r'"
* an equation with a name, an equation alone (the old name kept), a name
* with time-series operators
matrix colnames M = eq1:x eq2: L.z
local c : colfullnames M
display "`c'"
local c : coleq M
display "`c'"
* a whole element in quotes keeps the equation written inside them
matrix input Q = (1,2,3)
matrix colnames Q = "a:b" y z
local c : colfullnames Q
display "`c'"
* names and equations holding a blank are written in quotes (compound ones
* for a name that holds a double quote too), so the lists read back
matrix colnames Q = "a b" y `"c "d""'
foreach f in colfullnames colnames coleq {
    local c : `f' Q
    display `"`f': `c'"'
}
local c : colfullnames Q
matrix input B = (4,5,6)
matrix colnames B = `c'
local b : colfullnames B
display `"`b'"'
matrix coleq Q = "e f" _ g
local c : colfullnames Q
display `"`c'"'
local e : coleq Q
display `"`e'"'
matrix colnames B = `c'
matrix coleq B = `e'
local b : colfullnames B
display `"`b'"'
* equations run out: the last equation goes on, names kept
matrix roweq M = q
local r : rowfullnames M
display "`r'"
matrix coleq M = u v
local c : colfullnames M
display "`c'"
* a word that ends in a colon as the last word: its equation goes on
matrix rownames M = x s:
local r : rowfullnames M
display "`r'"
* nothing after = changes nothing
matrix rownames M =
local r : rowfullnames M
display "`r'"
* too many words, a missing matrix or "=", a bad operator
matrix rownames M = a b c d
matrix coleq M = a b c d
matrix colnames Z = a
matrix colnames M a
matrix colnames M = x.y
matrix colnames M = "x
matrix colnames M = `"x"' `"y
local c : colfullnames M
display "`c'"
* prefixes label the elements' equations; "_" clears; words run out
matrix input P = (1,2,3\4,5,6)
matrix colprefix P = lab1
local p : colprefix P
display "`p'"
matrix coleq P = a b c
matrix colprefix P = "one two _
local p : colprefix P
display "`p'"
matrix colprefix P = w x y z
* an over-long prefix word is refused and leaves the stripe as it was
local w = "x" * 306
matrix rowprefix P = `w'
local p : rowprefix P
display "`p'"
local w = "x" * 305
matrix rowprefix P = `w'
local p : rowprefix P
display length("`p'")
