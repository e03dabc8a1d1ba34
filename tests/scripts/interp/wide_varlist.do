* A varlist holds c(maxvar) names, at the edition's 120 and after Kmax
* raises maxvar; one name more gives r(103).
set obs 2
forvalues i = 1/120 {
    quietly gen v`i' = `i' * _n
}
di c(maxvar)
quietly summarize v1-v120
di r(N) " " r(mean)
capture summarize v1-v120 v1
di _rc
drop _all
_dsasys Kmax 3000
set obs 4
forvalues i = 1/130 {
    quietly gen v`i' = `i' * _n
}
gen g = _n > 2
di c(maxvar)
quietly summarize v1-v130
di r(N) " " r(mean)
* The list of all variables: the last one summarized is g.
quietly summarize
di r(N) " " r(mean)
by g, sort: summarize v121-v130 v1-v120, meanonly
di r(N) " " r(mean)
program define nvars
    syntax varlist
    di wordcount("`varlist'")
end
nvars v1-v130 g
quietly compress v1-v130
describe v130
drop v1-v121
describe, short
drop _all
_dsasys Kmax 130
set obs 1
forvalues i = 1/130 {
    quietly gen v`i' = 1
}
nvars v1-v130
capture noisily nvars v1-v130 v1
di _rc
capture noisily drop v1-v130 v1
di _rc
describe, short
