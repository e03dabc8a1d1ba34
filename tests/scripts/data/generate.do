* generate: a constant in part of the range, the rest missing
set obs 10
generate x = 1 in 3/5
assert x == 1 in 3/5
assert missing(x) if _n < 3 | _n > 5
generate y = _n if _n > 8
assert y == _n if _n > 8
generate z = 2*_n + 1
assert z == 2*_n + 1
* the default type is float; set type double changes it
generate f = 0.1
assert f != 0.1 & abs(f - 0.1) < 1e-8
set type double
generate d = 0.1
assert d == 0.1
set type float
* an explicit integer type truncates and promotes on replace
generate int i = 7.9
assert i == 7
replace i = 40000 in 1
replace i = 1.5 in 2
assert i == 40000 in 1
assert i == 1.5 in 2
* byte: promotion to float, and nopromote storing missing
generate byte b = 1
replace b = 2.5 in 1
generate byte c = 1
replace c = 200 in 1, nopromote
assert missing(c) in 1
replace c = 2.5 in 2, nopromote
replace c = c
replace c = 3 if _n > 5
* strings widen themselves from str1
generate s = "abc"
replace s = "abcdefgh" in 2
assert s == "abcdefgh" in 2
generate str t = "ab" + "c"
generate str = 3
assert str == 3
generate str4 u = "abcdefg"
assert u == "abcd"
replace u = "xyzxyzxyz" in 1, nopromote
assert u == "xyzx" in 1
generate strL L = "long" if _n < 3
assert L == "long" in 1/2
assert L == "" in 3/10
replace L = "short"
* type mismatches leave no variable behind
generate int bad = "abc"
generate str5 bad = 1
generate str bad = 1
replace s = 1
replace x = "a"
assert 1
capture assert bad == 1
assert _rc == 111
* options
generate w = 1, before(x) after(x)
generate w = 1, before(nosuch)
generate w = 1, nosuch
generate w = _n, before(x)
generate v = _n, after(x)
generate q = 1, a(w)
local order
foreach n of varlist _all {
local order `order' `n'
}
macro list _order
generate = 1
generate a1 a2 = 1
replace x y = 1
* a failed evaluation: no new variable, no changed value
generate n = x + invokememoryerror()
capture assert n == 1
assert _rc == 111
replace x = _n + invokememoryerror()
assert x == 1 in 3/5
assert missing(x) if _n < 3 | _n > 5
generate strL sL = "a" * invokememoryerror()
replace s = "q" * (20 + invokememoryerror())
* under by, a group that fails leaves the groups before it changed, and the
* aside counts their changes (the fifth call fails: in the third group)
preserve
keep in 1/6
generate byte g = ceil(_n / 2)
generate double bz = 0
bysort g: replace bz = 100 + invokememoryerror()
assert bz == (_n <= 4) * (100 + _n)
restore
assert s == "abc" | (s == "abcdefgh" & _n == 2)
replace s = "abcdefghijk" in 1
* the new variable is not visible to its own expression
generate self = self
* under quietly the notes go, the return codes stay
quietly generate m = 1 in 1
quietly replace m = 2
quietly generate int bad = "a"
