* _s57 on a dataset: the numbers a user gives are checked against it,
* and a refused subcommand leaves the variables as they were
set obs 3
generate double num = 3
replace num = . in 2
replace num = 1 in 3
generate str5 str = "a"
generate strL big = "a" if _n < 3
_s57 sortvar0 0
_s57 sortvar0 4
_s57 strL trace 3 0
_s57 strL trace 3 4
_s57 strL trace 9 1
_s57 strL linkcnt big 4
_s57 strL linkcnt num 1
_s57 strL memholdcnt0 2
_s57 strL memholdcnt0 3
_s57 strL linkcnt bi 1
display c(k)
* equal consecutive long strings share one value: two links,
* and none for an empty cell
_s57 strL linkcnt big 1
display r(linkcnt)
assert "`r(addr)'" != ""
_s57 strL linkcnt big 3
display r(linkcnt)
_s57 strL memreport
display r(Kstrl)
* sortvar0 keeps its index (missing values last) and drops its
* scratch variable
_s57 sortvar0 1
list num sv0index
display c(k)
_s57 sortvar0 1
