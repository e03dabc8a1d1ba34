* A loop runs its passes in one piece whatever ran before it: after a
* loop of the same shape whose condition found its program kept by its
* template, with its lines indented otherwise, with another line before it,
* with a macro in its condition. _spctest kept counts the passes run in one
* piece (r(whole)); each loop below shows whether all but a few of its
* passes (those that learn its lines) ran so, and its result.
program define whole_since
    args before passes
    _spctest kept
    display "all but a few of `passes' passes in one piece: " (`passes' - (r(whole) - `before') <= 10)
end
* The first loop of its shape.
scalar i = 0
_spctest kept
local w = r(whole)
while scalar(i) < 1000 {
    scalar i = scalar(i) + 1
}
whole_since `w' 1000
display i
* After a loop of the same shape to 10 (its condition's program is then
* found by its template when the next loop's line is first read).
scalar i = 0
while scalar(i) < 10 {
    scalar i = scalar(i) + 1
}
scalar i = 0
_spctest kept
local w = r(whole)
while scalar(i) < 1000 {
    scalar i = scalar(i) + 1
}
whole_since `w' 1000
display i
* The same loop once more, the body indented otherwise.
scalar i = 0
_spctest kept
local w = r(whole)
while scalar(i) < 1000 {
  scalar i = scalar(i) + 1
}
whole_since `w' 1000
scalar i = 0
_spctest kept
local w = r(whole)
while scalar(i) < 1000 {
scalar i = scalar(i) + 1
}
whole_since `w' 1000
* Two body lines, and the same two swapped.
scalar i = 0
scalar s = 0
_spctest kept
local w = r(whole)
while scalar(i) < 1000 {
    scalar s = s + scalar(i)
    scalar i = scalar(i) + 1
}
whole_since `w' 1000
display s
scalar i = 0
scalar s = 0
_spctest kept
local w = r(whole)
while scalar(i) < 1000 {
    scalar i = scalar(i) + 1
    scalar s = s + scalar(i)
}
whole_since `w' 1000
display s
* A macro that does not change in the condition, after the same loop
* without it.
local n 1000
scalar i = 0
_spctest kept
local w = r(whole)
while scalar(i) < `n' {
    scalar i = scalar(i) + 1
}
whole_since `w' 1000
* Loops of locals: the first of its shape, and after one to 10.
local i = 0
_spctest kept
local w = r(whole)
while `i' < 1000 {
    local i = `i' + 1
}
whole_since `w' 1000
local i = 0
while `i' < 10 {
    local i = `i' + 1
}
local i = 0
_spctest kept
local w = r(whole)
while `i' < 1000 {
    local i = `i' + 1
}
whole_since `w' 1000
display `i'
* The same loop of a program run a third time, after a program of sixteen
* scalar lines took every place of the loop lines on scalars each time:
* its while line, found from its numbers as a loop line on locals, still
* goes back to the loop lines on scalars.
program define count_to
    scalar i = 0
    while scalar(i) < 1000 {
        scalar i = scalar(i) + 1
    }
end
program define sixteen
    scalar z1 = 1
    scalar z2 = 2
    scalar z3 = 3
    scalar z4 = 4
    scalar z5 = 5
    scalar z6 = 6
    scalar z7 = 7
    scalar z8 = 8
    scalar z9 = 9
    scalar z10 = 10
    scalar z11 = 11
    scalar z12 = 12
    scalar z13 = 13
    scalar z14 = 14
    scalar z15 = 15
    scalar z16 = 16
end
count_to
sixteen
count_to
sixteen
_spctest kept
local w = r(whole)
count_to
whole_since `w' 1000
display i
* A file read until r(eof), after a loop on scalars: its condition reads a
* saved result, which a body of scalar lines leaves as it is, so it is no
* loop of those lines and its passes run in one piece as a file read's.
tempfile f
file open h using "`f'", write
forvalues k = 1/1000 {
    file write h "line `k'" _n
}
file close h
_spctest kept
local w = r(whole)
file open h using "`f'", read
file read h line
while r(eof) == 0 {
    file read h line
}
file close h
whole_since `w' 1000
display `"[`line']"'
