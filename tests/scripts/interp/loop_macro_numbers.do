* A loop line on scalars whose macro gives another number each pass keeps
* its compiled program and takes the number in; any other text (a word, a
* number of another form, one that makes another parse) takes the line's
* full path. What each line leaves must be what the same line leaves
* compiled afresh: each loop has a twin whose line is written so that it
* is compiled every pass (scalar define), and both list the values they
* set, to the last bit (a string as "s:" and its text).
program define listed
    args name
    capture local t = string(v, "%21x")
    if _rc local t = "s:" + v
    global `name' $`name' `t'
end
* A macro that changes every pass, set by the line before: the loop runs
* all but a few of its passes in one piece (_spctest kept counts them), and
* so do the same under while and with a macro that does not change.
program define whole_since
    args before passes
    _spctest kept
    display "all but a few of `passes' passes in one piece: " (`passes' - (r(whole) - `before') <= 10)
end
scalar s = 0
_spctest kept
local w = r(whole)
forvalues j = 1/200 {
    local a = `j' * 2
    scalar s = s + `a'
}
whole_since `w' 200
display s
scalar s = 0
local j = 0
local step 3
_spctest kept
local w = r(whole)
while `j' < 200 {
    local ++j
    local a = `j' * 2
    scalar s = s + `a' - `step'
}
whole_since `w' 200
display s
scalar s = 0
forvalues j = 1/200 {
    local a = `j' * 2
    scalar define s = s + `a'
}
display s
* Texts of every kind in turn: numbers that fit the line's program, and
* numbers of other forms (signs, exponents, fractions, missing values,
* a number as the line's own, more digits than a double holds), words and
* texts that make another parse, each followed by a plain number again.
local texts 1 2 -3 4 1e5 5 2.5 6 . 7 .a 8 12345678901234567 9 0 -0 11 10 12 x 13 1- 14 1.2.3 15 (1) 16 1,2 17
scalar x = 100
global kept
global fresh
foreach a of local texts {
    capture scalar v = 10 - `a'
    if _rc global kept $kept r`=_rc'
    else listed kept
    capture scalar define v = 10 - `a'
    if _rc global fresh $fresh r`=_rc'
    else listed fresh
}
foreach t of global kept {
    display "`t'"
}
display "same as compiled afresh: " ("$kept" == "$fresh")
* The macro at either end of the expression, twice in it, beside digits of
* the line's own, and in a function's argument.
global kept
global fresh
forvalues j = 1/30 {
    local a = `j' * 7 - 100
    local b = 31 - `j'
    scalar v = `a' * 3 + `b'
    listed kept
    scalar define v = `a' * 3 + `b'
    listed fresh
    scalar v = 2^-`b' - 1`b' + max(`a', `b', 5)
    listed kept
    scalar define v = 2^-`b' - 1`b' + max(`a', `b', 5)
    listed fresh
    scalar v = `b' - `b' * `b'
    listed kept
    scalar define v = `b' - `b' * `b'
    listed fresh
}
display "same as compiled afresh: " ("$kept" == "$fresh")
* The line's value turns a string (the macro names a string scalar) and
* numeric again, and the macro names a variable of the data.
drop _all
set obs 3
generate double w = _n * 1.5
scalar word = "text"
global kept
global fresh
foreach a in 3 4 word 5 w 6 {
    capture scalar v = `a'
    if _rc global kept $kept r`=_rc'
    else listed kept
    capture scalar define v = `a'
    if _rc global fresh $fresh r`=_rc'
    else listed fresh
}
foreach t of global kept {
    display "`t'"
}
display "same as compiled afresh: " ("$kept" == "$fresh")
* A while loop of scalar lines whose macros change between its runs.
scalar t = 0
forvalues k = 1/6 {
    scalar i = 0
    while scalar(i) < 3 * `k' {
        scalar i = scalar(i) + `k'
        scalar t = t + scalar(i) * `k' - 0.5
    }
}
display %21x t
scalar t = 0
forvalues k = 1/6 {
    scalar i = 0
    while scalar(i) < 3 * `k' {
        scalar define i = scalar(i) + `k'
        scalar define t = t + scalar(i) * `k' - 0.5
    }
}
display %21x t
