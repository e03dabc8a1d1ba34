* observations without variables
set obs 10
_datasignature, nodefault
display "`r(datasignature)'"
_datasignature
_datasignature in 3/5, nodefault
* the signature of a small dataset
generate byte b = _n
generate double d = _n / 4
generate str3 s = "ab"
replace s = "c" in 2
_datasignature
_datasignature b d s
_datasignature, nonames
_datasignature, fast
_datasignature in 1/3
_datasignature if b <= 3
_datasignature in 11/11
* reordering observations leaves the sums; renaming changes only the names
sort d
_datasignature
generate byte neg = -b
sort neg
drop neg
_datasignature
* a recast changes the values' sums
_recast long b
_datasignature
_rename d dd
_datasignature
* bytes after a string's end do not count
replace s = "abc" in 1
replace s = "ab" in 1
_datasignature
* output can be suppressed; errors
quietly _datasignature
display "`r(datasignature)'"
_datasignature, esample
_datasignature if b > 1, esample
* long strings sign their bytes with a text tag
drop _all
set obs 2
generate strL z = "hello"
replace z = "" in 2
_datasignature
