* A fit over many slices of observations: the values lie far from 0 and
* drift along the data, so that slices centred at their own means must be
* brought to the overall means exactly; with if and in, weights, without
* the constant; e(sample) marks the fit's observations and no others. The
* figures are held to those of another least-squares program.
_dsasys Nmax 40001
set obs 30000
generate double x1 = 1e6 + mod(_n * 7919, 10007) / 97 + _n / 1000
generate double x2 = mod(_n * 7927, 10007) / 89 - _n / 500
generate double y = 3 + 2 * x1 - 0.5 * x2 + mod(_n * 31, 101) / 7
generate byte w = 1 + mod(_n, 4)
replace x2 = . in 12345
_regress y x1 x2
assert reldif(_b[x1], 2.0002032933730365) < 1e-11 & reldif(_b[x2], -0.4999492967939094) < 1e-11
assert reldif(_b[_cons], -193.1649997825549) < 1e-9
assert reldif(e(rss), 520363.4433912679) < 1e-11 & reldif(e(r2), 0.9961438577457142) < 1e-13
count if e(sample)
_regress y x1 x2 if mod(_n, 3) in 101/29000
assert reldif(_b[x1], 1.9993277311657540) < 1e-11 & reldif(_b[x2], -0.4998838741897248) < 1e-11
assert reldif(_b[_cons], 682.4528696146241) < 1e-9
count if e(sample)
count if e(sample) & (mod(_n, 3) == 0 | _n < 101 | _n > 29000)
quietly _regress y x1 x2 [aweight=w]
assert reldif(_b[x1], 2.0002344568141353) < 1e-11 & reldif(_b[x2], -0.4999246244828073) < 1e-11
assert reldif(_se[x1], 0.0007818458974857378) < 1e-11
quietly _regress y x1 x2, noconstant
assert reldif(_b[x1], 2.0000101417861367) < 1e-13 & reldif(_b[x2], -0.4999703668280396) < 1e-11
assert reldif(e(rss), 520364.5016058288) < 1e-11
