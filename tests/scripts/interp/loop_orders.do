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
