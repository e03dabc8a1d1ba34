* A two-way table of over a million observations is counted in slices on
* the threads and merged in order: the rows and columns, their order, the
* counts and the statistics are those of counting one by one. Values first
* met late (the rows 3 and 4 only after observation 900,000, the column 7
* only at the last one) and missing values left out unless missing is
* asked for.
_dsasys Nmax 1100001
set obs 1100000
generate b = cond(_n <= 900000, mod(_n, 3), mod(_n, 5))
generate a = cond(_n == _N, 7, mod(_n * 7, 4))
replace a = . if mod(_n, 100003) == 0
replace b = .b if _n == 1000
tabulate b a, chi2 lrchi2 V
display r(N) " " r(r) " " r(c) " " r(chi2) " " r(chi2_lr)
tabulate b a, missing matcell(f)
display el(f, 1, 1) " " el(f, 6, 5) " " el(f, 5, 5)
* One value past the most columns a table has, met only in the last slice,
* is refused as it is when the table is counted one by one.
generate c = cond(_n == _N, 20, mod(_n, 20))
tabulate b c
tabulate c b
