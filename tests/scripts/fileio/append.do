* _append adds the file's observations and the variables the master lacks
set obs 2
generate int x = 100 * _n
generate str6 s = "using"
generate y = _n / 2
label define yl 1 "one"
label values y yl
quietly save append_u, replace
drop _all
label drop _all
set obs 2
generate byte x = _n
generate str2 s = "m"
generate z = 7
_append using append_u
list
label list yl
* a file without the master's variables leaves them missing
drop _all
set obs 1
generate w = 1
quietly save append_w, replace
drop _all
label drop _all
set obs 1
generate str1 s = "a"
_append using append_w
list
* nolabel leaves the value labels behind; keep() brings only some variables
drop _all
set obs 1
generate x = 0
_append using append_u, nolabel keep(x y)
list
label list yl
_append using append_u, keep(nosuch)
* a string/numeric mismatch fails unless forced, and the data stay as they were
drop _all
set obs 1
generate str3 x = "abc"
_append using append_u
display c(k) " " c(N)
_append using append_u, force
list
* a note too long for a line wraps at a blank, never inside a word
drop _all
set obs 1
generate str40 a_variable_name_of_thirty_two_ch = "long"
save append_w, replace
drop _all
set obs 1
generate str2 a_variable_name_of_thirty_two_ch = "s"
_append using append_w
erase append_u.dta
erase append_w.dta
* records laid out as the master's come in whole: every storage type and
* missing values, over records that fill more than one of the store's
* segments; the master's own variables after them stay missing, and a
* variable only the file has comes in beside them
drop _all
label drop _all
_dsasys Nmax 600000
set obs 150000
generate byte b = mod(_n, 100)
generate int i = _n - 20000
generate long l = _n * 7
generate float f = _n / 8
generate double d = _n / 3
generate str5 s = substr("abcdefgh", mod(_n, 4) + 1, mod(_n, 6))
replace d = .a in 7
replace f = . in 8
replace l = .z in 9
quietly save append_whole, replace
_append using append_whole
display c(N)
foreach v in b i l f d s {
    assert `v' == `v'[_n - 150000] in 150001/l
}
list in 150006/150010
generate w = 1
_append using append_whole
display c(N)
assert missing(w) in 300001/l
assert d == d[_n - 300000] & s == s[_n - 300000] in 300001/l
drop w s
keep in 1/150000
quietly save append_whole, replace
drop d
_append using append_whole
assert missing(d) in 1/150000
assert d == (_n - 150000) / 3 if _n > 150000 & _n != 150007
list b d in 150006/150008
erase append_whole.dta
