* Two-way tables: counts with margins, the tests and measures of association
* and Fisher's exact test of a 2 x 2 table.
input a b n
1 1 3
1 2 1
2 1 1
2 2 3
end
tabulate a b [fw=n], chi2 lrchi2 V gamma taub exact
display r(N) " " r(r) " " r(c) " " r(p) " " r(p_exact) " " r(p1_exact)
display _result(1) " " _result(4) " " _result(8) " " _result(14)
* Every cell item, with the key; the margins of the contributions are sums.
tabulate a b [fw=n], row column cell expected cchi2 clrchi2
* The key on request with one item, and never with nokey.
tabulate a b [fw=n], row nofreq key
tabulate a b [fw=n], row nokey
* A total of 1,000 or more prints its counts with thousands separators.
tabulate a b [fw=n * 200]
* nofreq with no statistic prints and posts nothing.
tabulate a b, nofreq
display r(N)
* Perfect association: V, gamma and tau-b are 1 and -1 with zero ASE.
replace n = 10 if a == b
replace n = 0 if a != b
tabulate a b [fw=n], V gamma nofreq
replace b = 3 - b
tabulate a b [fw=n], V gamma taub nofreq
* A first cell equal to its expectation: the one-sided test is the smaller tail.
replace n = 2
tabulate a b [fw=n], exact nofreq
* Refused statistics and ranges.
tabulate a b [aw=n], chi2
tabulate a b [aw=n], exact(3)
tabulate a b [iw=n], chi2
tabulate a b [fw=n], exact(1001)
* r x c tables by the network; the same p-value with rows and columns
* exchanged, and without the progress log.
drop _all
input r c n
1 1 3
1 2 1
1 3 0
2 1 1
2 2 2
2 3 4
end
tabulate r c [fw=n], exact
display r(p_exact) " " _result(8)
tabulate c r [fw=n], exact nolog
display r(p_exact)
drop _all
input r c n
1 1 2
1 2 0
1 3 1
2 1 0
2 2 3
2 3 1
3 1 1
3 2 1
3 3 4
end
tabulate r c [fw=n], exact nolog all
display r(p_exact)
* A 3 x 20 table works, and so does its transpose.
drop _all
set obs 60
generate r = 1 + mod(_n, 3)
generate c = 1 + mod(_n * 7, 20)
replace r = 1 in 1/5
tabulate r c, exact nolog nofreq
display r(p_exact)
tabulate c r, exact nolog nofreq
display r(p_exact)
* Twenty columns at the usual line width come in panels of five.
tabulate r c
tabulate r c in 1/30, wrap
* More than 20 categories on a side for the exact test: the dimension
* message and its code, before any table is shown.
drop _all
set obs 42
generate r = ceil(_n / 2)
generate c = mod(_n, 2)
tabulate r c, exact
* 161 row values, 21 column values.
drop _all
set obs 161
generate r = _n
generate c = mod(_n, 2)
tabulate r c
tabulate c r
* subpop: a row seen only outside the subpopulation shows zeros but is left
* out of the statistics.
drop _all
input a b s
1 1 1
1 2 1
2 1 1
2 2 1
2 2 1
3 1 0
end
tabulate a b, subpop(s) chi2 exact
* rowsort and colsort, matrices, string variables.
drop _all
input str6 g h
"pear" 1
"fig" 2
"pear" 2
"pear" 1
"apple" 1
end
tabulate g h, rowsort matcell(F) matcol(V)
matrix list F
matrix list V
tabulate g h, matrow(R)
* No observations.
tabulate g h if h > 5
display r(N) " " r(r) " " r(c)
