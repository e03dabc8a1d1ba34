* The certified univariate summaries: the mean and standard deviation from
* summarize, the lag-1 autocorrelation from the Trelm built-ins (lre.do),
* each held to the digits it reaches (the log relative error, LRE).
_dsasys Nmax 5001
run ../../fixtures/strd/lre.do
* PiDigits: 5000 observations, difficulty lower
insheet using ../../fixtures/strd/PiDigits.csv, comma clear double
summarize y
strd_uni PiDigits 4.53480000000000 2.86733906028871 -0.00355099287237972
assert floor(lre_mean) >= 15 & floor(lre_sd) >= 15 & floor(lre_r1) >= 14
* Lottery: 218 observations, difficulty lower
insheet using ../../fixtures/strd/Lottery.csv, comma clear double
summarize y
strd_uni Lottery 518.958715596330 291.699727470969 -0.120948622967393
assert floor(lre_mean) >= 15 & floor(lre_sd) >= 15 & floor(lre_r1) >= 14
* Lew: 200 observations, difficulty lower
insheet using ../../fixtures/strd/Lew.csv, comma clear double
summarize y
strd_uni Lew -177.435000000000 277.332168044316 -0.307304800605679
assert floor(lre_mean) >= 15 & floor(lre_sd) >= 15 & floor(lre_r1) >= 14
* Mavro and Michelso: the standard deviation of the values as read (nearest
* doubles to the text) is 0.000429123454003085 and 0.0790105478190507, and
* summarize reaches those to all 15 digits; the certified ones are those of
* the decimal text.
* Mavro: 50 observations, difficulty lower
insheet using ../../fixtures/strd/Mavro.csv, comma clear double
summarize y
strd_uni Mavro 2.00185600000000 0.000429123454003053 0.937989183438248
assert floor(lre_mean) >= 15 & floor(lre_sd) >= 13 & floor(lre_r1) >= 13
* Michelso: 100 observations, difficulty lower
insheet using ../../fixtures/strd/Michelso.csv, comma clear double
summarize y
strd_uni Michelso 299.852400000000 0.0790105478190518 0.535199668621283
assert floor(lre_mean) >= 15 & floor(lre_sd) >= 13 & floor(lre_r1) >= 13
* NumAcc1: 3 observations, difficulty lower
insheet using ../../fixtures/strd/NumAcc1.csv, comma clear double
summarize y
strd_uni NumAcc1 10000002 1 -0.5
assert floor(lre_mean) >= 15 & floor(lre_sd) >= 15 & floor(lre_r1) >= 15
* NumAcc2: 1001 observations, difficulty average
insheet using ../../fixtures/strd/NumAcc2.csv, comma clear double
summarize y
strd_uni NumAcc2 1.2 0.1 -0.999
assert floor(lre_mean) >= 15 & floor(lre_sd) >= 15 & floor(lre_r1) >= 15
* NumAcc3 and NumAcc4: 1000000.2 +- 0.1 and 10000000.2 +- 0.1 as doubles are
* 1000000.19999999995 and 10000000.1999999993, so the values read have the
* standard deviations 0.100000000035 and 0.100000000559: the certified 0.1
* is reached to 9 and 8 digits, and those of the values read (computed in
* 40-digit arithmetic) to all 15.
* NumAcc3: 1001 observations, difficulty average
insheet using ../../fixtures/strd/NumAcc3.csv, comma clear double
summarize y
strd_uni NumAcc3 1000000.2 0.1 -0.999
assert floor(lre_mean) >= 15 & floor(lre_sd) >= 9 & floor(lre_r1) >= 11
quietly summarize y
strd_lre r(sd) 0.10000000003492459655
assert r(lre) == 15
* NumAcc4: 1001 observations, difficulty higher
insheet using ../../fixtures/strd/NumAcc4.csv, comma clear double
* Every digit is read: 10000000.2 and 10000000.1 are 0x1.312d006666666p+23
* and 0x1.312d003333333p+23.
format y %21x
list in 1/2, noobs
format y %10.0g
summarize y
strd_uni NumAcc4 10000000.2 0.1 -0.999
assert floor(lre_mean) >= 15 & floor(lre_sd) >= 8 & floor(lre_r1) >= 10
quietly summarize y
strd_lre r(sd) 0.10000000055879354477
assert r(lre) == 15
* The LRE of every summary.
matrix list LRE, format(%4.1f) noheader
