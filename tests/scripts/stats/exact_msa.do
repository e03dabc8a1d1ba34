* The enumerated distribution of the sufficient statistics of exact
* logistic and Poisson regression.
set obs 10
generate x = _n
generate y = _n <= 3
* Without f() nothing happens to the data.
_exact_msa y x
describe, short
* Conditioning on the total of y: sums of three of the ten values, their
* frequencies adding to C(10, 3).
_exact_msa y x, f(f) condcons
display r(n) " " r(N) " " r(sy) " " el(r(yx), 1, 1)
matrix list r(yx)
quietly summarize f
display r(N) " " r(sum) " " r(min) " " r(max)
* Frequency weights and a conditioning statistic: the distribution of the
* second statistic given the first (checked against the enumeration of
* every outcome).
drop _all
input y x1 x2 w
1 1 1 1
0 1 2 2
1 0 3 1
0 0 4 1
1 1 5 2
0 0 6 1
end
_exact_msa y x1 x2 [fw=w], f(f) condcons condvars(x1) nolog
sort x2
list, noobs
display r(n) " " r(N) " " r(sy)
* Groups: the totals of y within each run of the group variable.
drop _all
input g y x
1 1 1
1 0 2
1 1 3
2 0 1
2 1 2
end
_exact_msa y x, f(f) group(g) nolog
sort x
list, noobs
matrix list r(gsy)
matrix list r(gn)
display r(n)
* Poisson counts: the weights 1 / k! add to 3^3 / 3!.
drop _all
input y x e
2 1 1
0 2 2
1 3 1
end
preserve
_exact_msa y x, f(f) condcons poisson nolog
quietly summarize f
display r(sum)
restore
* a string exposure is refused, and the data stay as they were
generate str1 se = "a"
capture noisily _exact_msa y x, f(f) condcons poisson exposure(se) nolog
display _rc "  " _N "  " c(k)
drop se
_exact_msa y x, f(f) condcons poisson exposure(e) nolog
quietly summarize f
display r(sum)
* Without conditioning a Poisson model reaches only the zero vector: the
* observed one is not found, and the data stay as they were.
drop _all
input y x
2 1
1 3
end
_exact_msa y x, f(f) poisson nolog
describe, short
* Options: notes, the tolerance scalar, refusals.
scalar tiny = 1e-20
scalar huge = 1.5
drop _all
input y x
1 1
0 2
end
preserve
_exact_msa y x, f(f) condcons eps(tiny) blocksize(2048) hashsize(200) nolog
display r(n)
restore
preserve
_exact_msa y x, f(f) condcons blocksize(100) memory(1000) nolog
list, noobs
restore
_exact_msa y x, f(f) eps(huge)
_exact_msa y x, f(f) eps(nosuch)
_exact_msa y x, f(f) condvars(y)
replace x = . in 2
_exact_msa y x, f(f) condcons
