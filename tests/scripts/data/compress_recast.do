* _recast changes a storage type as asked, whatever the values lose
set obs 3
generate double x = _n + 0.5
generate str10 s = "abcdefgh"
_recast int x
_recast str3 s
list, noobs
display c(width)
_recast strL s
_recast str10 s
display c(width)
* what _recast refuses: string and numeric types do not mix; the type, the
* variable and nothing more
_recast byte s
_recast str5 x
_recast str0 x
_recast str2046 s
_recast zzz x
_recast int
_recast int nosuch
_recast int x s
* recast refuses a change that would alter values unless forced
drop _all
set obs 3
generate double d = _n + 0.5
replace d = 2 in 2
generate y = 300 in 1
replace y = 5 in 2
generate str10 t = "abcdefgh"
replace t = "ab" in 2
recast int d
display c(width)
recast int d, force
recast byte y
recast byte y, force
recast str3 t
recast str3 t, force
list, noobs
display c(width)
* a change that keeps every value needs no force; the refusals of _recast
* stand
recast double d y
display c(width)
recast float t
recast zzz d
* a dry run changes nothing: it answers 4 when some value would change, 0
* when none would, and the code of a refused type
generate double h = _n / 2
recast int d h, dryrun
recast float h, dryrun
recast str2 t, dryrun
recast str8 t, dryrun
recast zzz d, dryrun
recast str5 d, dryrun
describe d h t
