* records moved to wider and narrower layouts by hand over many small
* segments: every value of every variable stays with its observation
_dsasys restart 1048576
_dsasys Nmax 300001
set obs 300000
generate double d = _n * 1.5
generate long l = -_n
generate byte b = mod(_n, 100)
generate str5 s = string(mod(_n, 99991))
generate float f = _n / 4
generate str20 t = "t" + string(_n * 7)
program define check
    assert d == _n * 1.5 & l == -_n & b == mod(_n, 100) & f == _n / 4
    assert s == string(mod(_n, 99991)) & t == "t" + string(_n * 7)
    display _N " kept, width " r(width) ", " r(n_per_seg) " a segment, " r(S) " segments"
end
_dsasys history clear
* packed: the records lie back to back
_dsasys width 42
quietly _dsasys query data
check
* wider, building from the last segment back
_dsasys S 40
_dsasys width 100
quietly _dsasys query data
check
* narrower, from the first segment on
_dsasys width 43
quietly _dsasys query data
check
_dsasys width 64
quietly _dsasys query data
check
_dsasys width 42
quietly _dsasys query data
check
* a variable added after the moves finds room and keeps the others
_dsasys width 50
generate double e = d + l
quietly _dsasys query data
check
assert e == _n * 0.5
_dsasys query data
_dsasys history
* long strings move with their records; under a ceiling that leaves less
* than a segment beyond the data the one spare does the work, silently
_dsasys restart 1048576
_dsasys Nmax 100001
_dsasys memory_max 26214400
set obs 100000
generate strL s = "v" + string(_n) if mod(_n, 3)
generate double d = _n
_dsasys S 18
_dsasys history clear
_dsasys width 180
_dsasys width 17
assert s == cond(mod(_n, 3), "v" + string(_n), "") & d == _n
generate double e = d + 1
assert s == cond(mod(_n, 3), "v" + string(_n), "") & d == _n & e == _n + 1
_dsasys query data
_dsasys history
