* generate into a new variable whose records must widen to hold it: the
* values, the notes, the layout the store chooses and its history of
* memory events, also when the line fails after the variable was made (the
* records widen all the same, and the variable is dropped) and when a
* string result makes the new number a string
_dsasys Nmax 200001
set obs 200000
generate double x = mod(_n * 7919, 10007) / 3
_dsasys query data
* the records packed, so that y finds no room in them
_dsasys width 8
generate double y = 2*x + 1
assert y == 2*x + 1
_dsasys query data
generate float f = x - 1 if x > 100 in 5/199990
assert f == float(x - 1) if x > 100 in 5/199990
assert f == . if x <= 100 | _n < 5 | _n > 199990
generate byte b = x / 30
assert b == cond(x / 30 < 101, trunc(x / 30), .)
generate int i = _n - 20000 in 1/40000
assert i == . in 40001/200000
assert i == _n - 20000 in 1/40000
_dsasys query data
* a line that fails once its variable exists
generate double e = 2*x +
generate double s = "a" + "b"
generate long k = x, before(nosuch)
_dsasys query data
* a string result for a variable that was made a number
generate t = "ab" + string(_n)
assert t == "ab" + string(_n)
describe t
* the variable goes where before() puts it
generate double z = -x, before(y)
assert z == -x
describe
summarize
_dsasys history detail
* A dataset read from a file lies as the file's records do, back to back:
* its first new variable widens every record as it is computed. Records of
* eleven doubles (88 bytes, whole words), then of eleven doubles and a byte
* (89 bytes), in more blocks than they held before; the values before and
* the new one, and the layout.
drop _all
set obs 100000
forvalues j = 1/11 {
    generate double x`j' = mod(_n * (7918 + `j'), 10007) / 97
}
save eleven, replace
use eleven, clear
_dsasys query data
generate double z = x1 + x2
assert z == x1 + x2
forvalues j = 1/11 {
    assert x`j' == mod(_n * (7918 + `j'), 10007) / 97
}
_dsasys query data
drop z
generate byte b = mod(_n, 3)
save eleven, replace
use eleven, clear
_dsasys query data
generate double w = x11 * b - x1 if b > 0
assert w == cond(b > 0, x11 * b - x1, .)
assert b == mod(_n, 3)
forvalues j = 1/11 {
    assert x`j' == mod(_n * (7918 + `j'), 10007) / 97
}
_dsasys query data
