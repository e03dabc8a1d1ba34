* A sum, difference, product or quotient past the largest double that is
* not missing is the missing value ., on every road the evaluator takes
* (a display, a local, a kept loop line, a generate over a block of
* observations, a replace of one observation): it equals ., sorts with it
* and lists as it, never as a value among the letters' codes. Below the
* range a number stays a number.
local big = 8e307
foreach e in "`big' + `big'" "`big' * 1.5" "1.7e308 / 0.5" "`big' - (-`big')" "c(maxdouble) + c(maxdouble)" {
    display "`e' = " `e' " " (`e' == .) " " (`e' > .) " " missing(`e')
}
display -8e307 - 8e307
local s = `big' + `big'
display "[`s']"
local i = 6e307
while `i' < . {
    local i = `i' + `i'
}
display "[`i']"
set obs 4
generate double x = 3e307 * _n
generate double y = x + x
replace x = x * 4 in 1
generate double z = -x - x
list
count if y == .
count if missing(x)
sort y
list y
