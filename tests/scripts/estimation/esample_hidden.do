* After a fit the estimation-sample marker is a variable of the
* dataset, but no list of every variable holds it: an omitted
* varlist and _all pass over it.
insheet using ../../fixtures/readme/harvest.csv, comma clear
quietly _datasignature
local before `r(datasignature)'
quietly _regress yield rain fert
summarize
correlate
matrix list r(C)
* The signature of every variable is the one before the fit.
quietly _datasignature
display "`r(datasignature)'" == "`before'"
* The last variable inspected is yield, with its 24 values.
quietly inspect
display r(N_unique)
* The marker is still there for e(sample), and goes with the data.
count if e(sample)
drop _all
describe
