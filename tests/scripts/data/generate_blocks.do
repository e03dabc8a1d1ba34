* generate and replace work a block of observations at a time where the
* expression and the condition read only their own observation: the
* values, the counts and a promotion in the middle of a block are as one
* observation at a time, and an expression or condition that reads the
* observation before sees the value just replaced there
_dsasys Nmax 5001
set obs 1300
generate byte x0 = _n / 20
generate byte x = _n / 20
* x * 2 outgrows byte at observation 1020, inside the second block
replace x = x * 2 if x > 40
assert x == x0 * 2 if x0 > 40
assert x == x0 if x0 <= 40
replace x = x + 0.5 in 1
assert x == 0.5 in 1
generate z = x / 0 if x > 40
replace z = -x if x <= 40
assert z == -40 in 819
count if missing(z)
generate y = 0
replace y = 1 if _n > 1 & y[_n-1] == 0
assert y == 0 in 1
assert y != y[_n-1] if _n > 1
replace y = y[_n-1] + 1 if _n > 1
assert y == _n - 1
* conditions and expressions over every storage type, in and out of blocks
generate int i = _n - 650
generate long l = 70000 * (_n - 650)
generate float f = _n / 8
generate double d = -_n / 3
generate double s = i + l + f + d if i < 0 | f > 100
count if s < .
assert s == i + l + f + d if i < 0 | f > 100
replace s = i * 2 if d < -300
assert s == i * 2 if d < -300
generate float g = l / 7
replace g = . if f > 150
count if g == .
assert abs(g - l / 7) <= abs(l) * 1e-7 if f <= 150
