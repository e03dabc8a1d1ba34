* The discrete Fourier transform of a time series and its inverse.
set obs 4
generate t = _n
generate x = _n
char _dta[_TStvar] t
sort t
fft x, generate(re im)
list re, noobs
display reldif(im[1], 0) < 1e-12 & reldif(im[2], 2) < 1e-12 & abs(im[3]) < 1e-12 & reldif(im[4], -2) < 1e-12
* The inverse of the transform is N times the input.
fft re im, generate(a b) idft
display a[1] " " a[2] " " a[3] " " a[4] " " (abs(b[1]) + abs(b[2]) + abs(b[3]) + abs(b[4]) < 1e-12)
* An impulse transforms to ones.
generate e = _n == 1
fft e, generate(e1 e2)
fft e, generate(e3 e4) idft
display e1[1] e1[2] e1[3] e1[4] " " e2[1] e2[2] e2[3] e2[4] " " e3[4] e4[4]
* n() below N: the later frequencies are missing.
fft x, generate(p q) n(2)
list p q, noobs
* An odd length, complex input, against the sums written out.
drop _all
set obs 5
generate t = _n
generate x = _n * _n
generate y = 1 / _n
char _dta[_TStvar] t
sort t
fft x y, generate(u v)
generate double cu = 0
generate double cv = 0
forvalues k = 0/4 {
    forvalues j = 0/4 {
        quietly replace cu = cu + x[`j'+1] * cos(2*_pi*`j'*`k'/5) + y[`j'+1] * sin(2*_pi*`j'*`k'/5) in `=`k'+1'
        quietly replace cv = cv + y[`j'+1] * cos(2*_pi*`j'*`k'/5) - x[`j'+1] * sin(2*_pi*`j'*`k'/5) in `=`k'+1'
    }
}
generate double err = abs(u - cu) + abs(v - cv)
summarize err
display r(max) < 1e-12
* Refusals: no generate(), one name, a gap, a broken sample, missing
* values, a bad n(), several panels.
fft x
fft x, generate(g1)
fft x, generate(g1 g2 g3)
fft x if _n != 3, generate(g1 g2)
fft x in 2/2, generate(g1 g2)
fft x, generate(g1 g2) n(0)
replace x = . in 5
fft x, generate(g1 g2)
replace x = 1 in 5
replace t = 7 in 5
sort t
fft x, generate(g1 g2)
replace t = 5 in 5
generate id = _n > 3
char _dta[_TSpanel] id
sort id t
fft x, generate(g1 g2)
fft x if id == 1, generate(g1 g2)
list g1 g2, noobs
