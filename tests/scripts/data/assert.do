* assert counts the observations where the expression is 0
set obs 100
generate x = _n
replace x = 0 in 10
replace x = 0 in 20/21
assert x > 0
assert x > 0, rc0
assert x > 0, fast
assert x > 0 in 1/9
assert x != 20
assert x > 0 in 10
* a missing value counts as true
replace x = . in 50
assert x if x != 0
assert .
* no observation tested
assert 1 if x == -1
assert 1 if x == -1, null
assert 1 in 1, null
* a constant expression is tested once
assert 1
assert 0
assert 2 + 2 == 5, rc0
* expressions that depend on the observation are tested everywhere
assert _n < 50
assert x[_n] == x
* quietly hides the messages, not the return code
quietly assert x > 0
capture assert x > 0
assert _rc == 9
* counts take thousands separators
set obs 1200
generate one = 1
assert one == 0
assert one == 0 | _n > 1
* errors
assert x > 0, nosuch
assert nosuch > 0
assert
