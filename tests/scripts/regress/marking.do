* The sample of a plain fit is marked by the fit's first pass over the
* data: missing values anywhere in a record (the first of a slice, the last
* records, past a multiple of eight), a range with in, fits with no
* observation or one; the figures are those of the fit marked beforehand
* (with a condition that holds everywhere), to the bit, and e(sample) marks
* the fit's observations and no others.
_dsasys Nmax 40001
set obs 20005
generate double x1 = mod(_n * 7919, 10007) / 97
generate double x2 = mod(_n * 7927, 10007) / 89
generate double y = 3 + 2 * x1 - 0.5 * x2 + mod(_n * 31, 101) / 7
replace x1 = . in 1
replace x2 = . in 8193
replace y = . in 20004
replace x2 = .a in 20005
replace y = . in 9000/9003
foreach r in "" "in 2/20003" "in 8190/8200" {
    quietly _regress y x1 x2 `r'
    scalar b1 = _b[x1]
    scalar b2 = _b[x2]
    scalar b0 = _b[_cons]
    scalar rss = e(rss)
    scalar se1 = _se[x1]
    quietly count if e(sample)
    scalar n = r(N)
    display e(N) " " n " " %21.0g b1 " " %21.0g rss
    quietly _regress y x1 x2 if 1 `r'
    assert _b[x1] == b1 & _b[x2] == b2 & _b[_cons] == b0 & e(rss) == rss & _se[x1] == se1
    quietly count if e(sample)
    assert r(N) == n & e(N) == n
}
count if e(sample) & (missing(y, x1, x2) | _n < 8190 | _n > 8200)
* No observation and one.
_regress y x1 x2 in 1
_regress y x1 x2 in 1/2
_regress y in 20004/20005
* The fit with only the constant, and the first fit of the data, which makes e(sample).
drop _all
set obs 10
generate double y = _n * _n
replace y = . in 4
_regress y
count if e(sample)
* The first fit of the data makes e(sample)'s variable and writes every
* cell of it, over many slices; a first fit that fails leaves it all 0, so
* that a later fit of another command marks only its own observations.
drop _all
set obs 20005
generate double x = mod(_n * 7919, 10007) / 97
generate double y = 1 + x / 2 + mod(_n * 31, 101) / 7
generate byte d = mod(_n, 3) == 0
replace x = . in 9000
capture noisily _regress y x if y > 1e9
count if e(sample)
quietly _logit d x in 5/19990
count if e(sample)
count if e(sample) & (missing(x) | _n < 5 | _n > 19990)
drop _all
set obs 20005
generate double x = mod(_n * 7919, 10007) / 97
generate double y = 1 + x / 2 + mod(_n * 31, 101) / 7
replace x = . in 9000
quietly _regress y x in 5/19990
count if e(sample)
count if e(sample) & (missing(x) | _n < 5 | _n > 19990)
