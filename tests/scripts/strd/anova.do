* The certified one-way analyses of variance, each by oneway from its data
* as read by insheet, held to the digits it reaches (the log relative error,
* LRE, lre.do) in every figure of its table: degrees of freedom, sums of
* squares, mean squares and F, with R-squared and the residual standard
* deviation.
_dsasys Nmax 18010
run ../../fixtures/strd/lre.do
* SiRstv: 5 groups, 25 observations, difficulty lower
insheet using ../../fixtures/strd/SiRstv.csv, comma clear double
oneway y group
strd_anova SiRstv 4 5.11462616000000E-02 1.27865654000000E-02 1.18046237440255E+00 20 2.16636560000000E-01 1.08318280000000E-02 1.90999039051129E-01 1.04076068334656E-01
assert floor(lre_dfb) >= 15 & floor(lre_ssb) >= 14 & floor(lre_msb) >= 14 & floor(lre_F) >= 13
assert floor(lre_dfw) >= 15 & floor(lre_ssw) >= 13 & floor(lre_msw) >= 13 & floor(lre_r2) >= 13 & floor(lre_rsd) >= 13
* SmLs01: 9 groups, 189 observations, difficulty lower
insheet using ../../fixtures/strd/SmLs01.csv, comma clear double
oneway y group
strd_anova SmLs01 8 1.68000000000000E+00 2.10000000000000E-01 2.10000000000000E+01 180 1.80000000000000E+00 1.00000000000000E-02 4.82758620689655E-01 1.00000000000000E-01
assert floor(lre_dfb) >= 15 & floor(lre_ssb) >= 15 & floor(lre_msb) >= 15 & floor(lre_F) >= 15
assert floor(lre_dfw) >= 15 & floor(lre_ssw) >= 15 & floor(lre_msw) >= 15 & floor(lre_r2) >= 15 & floor(lre_rsd) >= 15
* SmLs02: 9 groups, 1809 observations, difficulty lower
insheet using ../../fixtures/strd/SmLs02.csv, comma clear double
oneway y group
strd_anova SmLs02 8 1.60800000000000E+01 2.01000000000000E+00 2.01000000000000E+02 1800 1.80000000000000E+01 1.00000000000000E-02 4.71830985915493E-01 1.00000000000000E-01
assert floor(lre_dfb) >= 15 & floor(lre_ssb) >= 15 & floor(lre_msb) >= 15 & floor(lre_F) >= 15
assert floor(lre_dfw) >= 15 & floor(lre_ssw) >= 15 & floor(lre_msw) >= 15 & floor(lre_r2) >= 15 & floor(lre_rsd) >= 15
* SmLs03: 9 groups, 18009 observations, difficulty lower
insheet using ../../fixtures/strd/SmLs03.csv, comma clear double
oneway y group
strd_anova SmLs03 8 1.60080000000000E+02 2.00100000000000E+01 2.00100000000000E+03 18000 1.80000000000000E+02 1.00000000000000E-02 4.70712773465067E-01 1.00000000000000E-01
assert floor(lre_dfb) >= 15 & floor(lre_ssb) >= 15 & floor(lre_msb) >= 15 & floor(lre_F) >= 15
assert floor(lre_dfw) >= 15 & floor(lre_ssw) >= 15 & floor(lre_msw) >= 15 & floor(lre_r2) >= 15 & floor(lre_rsd) >= 15
* SmLs04-06 hold 1000000.4, 1000000.3, 1000000.5 ... and SmLs07-09
* 1000000000000.4 ...: as doubles these are off the text by up to 4.7e-11
* and 4.9e-5, so the sums of squares of the values read differ from the
* certified ones (those of the decimal text) in the 10th and the 4th digit.
* The sums of squares of the values read (computed in 50-digit arithmetic)
* are reached to all 15 digits in SmLs06 and to 6 in SmLs09, where the
* cell means, rounded to doubles about 1e12, are off by up to 6.1e-5.
* SmLs04: 9 groups, 189 observations, difficulty average
insheet using ../../fixtures/strd/SmLs04.csv, comma clear double
oneway y group
strd_anova SmLs04 8 1.68000000000000E+00 2.10000000000000E-01 2.10000000000000E+01 180 1.80000000000000E+00 1.00000000000000E-02 4.82758620689655E-01 1.00000000000000E-01
assert floor(lre_dfb) >= 15 & floor(lre_ssb) >= 10 & floor(lre_msb) >= 10 & floor(lre_F) >= 10
assert floor(lre_dfw) >= 15 & floor(lre_ssw) >= 10 & floor(lre_msw) >= 10 & floor(lre_r2) >= 10 & floor(lre_rsd) >= 10
* SmLs05: 9 groups, 1809 observations, difficulty average
insheet using ../../fixtures/strd/SmLs05.csv, comma clear double
oneway y group
strd_anova SmLs05 8 1.60800000000000E+01 2.01000000000000E+00 2.01000000000000E+02 1800 1.80000000000000E+01 1.00000000000000E-02 4.71830985915493E-01 1.00000000000000E-01
assert floor(lre_dfb) >= 15 & floor(lre_ssb) >= 9 & floor(lre_msb) >= 9 & floor(lre_F) >= 10
assert floor(lre_dfw) >= 15 & floor(lre_ssw) >= 10 & floor(lre_msw) >= 10 & floor(lre_r2) >= 10 & floor(lre_rsd) >= 10
* SmLs06: 9 groups, 18009 observations, difficulty average
insheet using ../../fixtures/strd/SmLs06.csv, comma clear double
oneway y group
strd_anova SmLs06 8 1.60080000000000E+02 2.00100000000000E+01 2.00100000000000E+03 18000 1.80000000000000E+02 1.00000000000000E-02 4.70712773465067E-01 1.00000000000000E-01
assert floor(lre_dfb) >= 15 & floor(lre_ssb) >= 9 & floor(lre_msb) >= 9 & floor(lre_F) >= 10
assert floor(lre_dfw) >= 15 & floor(lre_ssw) >= 10 & floor(lre_msw) >= 10 & floor(lre_r2) >= 10 & floor(lre_rsd) >= 10
quietly oneway y group
scalar within = r(rss)
strd_lre r(mss) 160.080000018589198591
scalar lre_between = r(lre)
strd_lre within 180.000000009313225761
display lre_between " " r(lre)
assert lre_between == 15 & r(lre) == 15
* SmLs07: 9 groups, 189 observations, difficulty higher
insheet using ../../fixtures/strd/SmLs07.csv, comma clear double
oneway y group
strd_anova SmLs07 8 1.68000000000000E+00 2.10000000000000E-01 2.10000000000000E+01 180 1.80000000000000E+00 1.00000000000000E-02 4.82758620689655E-01 1.00000000000000E-01
assert floor(lre_dfb) >= 15 & floor(lre_ssb) >= 4 & floor(lre_msb) >= 4 & floor(lre_F) >= 4
assert floor(lre_dfw) >= 15 & floor(lre_ssw) >= 4 & floor(lre_msw) >= 4 & floor(lre_r2) >= 4 & floor(lre_rsd) >= 4
* SmLs08: 9 groups, 1809 observations, difficulty higher
insheet using ../../fixtures/strd/SmLs08.csv, comma clear double
oneway y group
strd_anova SmLs08 8 1.60800000000000E+01 2.01000000000000E+00 2.01000000000000E+02 1800 1.80000000000000E+01 1.00000000000000E-02 4.71830985915493E-01 1.00000000000000E-01
assert floor(lre_dfb) >= 15 & floor(lre_ssb) >= 3 & floor(lre_msb) >= 3 & floor(lre_F) >= 4
assert floor(lre_dfw) >= 15 & floor(lre_ssw) >= 4 & floor(lre_msw) >= 4 & floor(lre_r2) >= 4 & floor(lre_rsd) >= 4
* SmLs09: 9 groups, 18009 observations, difficulty higher
insheet using ../../fixtures/strd/SmLs09.csv, comma clear double
oneway y group
strd_anova SmLs09 8 1.60080000000000E+02 2.00100000000000E+01 2.00100000000000E+03 18000 1.80000000000000E+02 1.00000000000000E-02 4.70712773465067E-01 1.00000000000000E-01
assert floor(lre_dfb) >= 15 & floor(lre_ssb) >= 3 & floor(lre_msb) >= 3 & floor(lre_F) >= 4
assert floor(lre_dfw) >= 15 & floor(lre_ssw) >= 4 & floor(lre_msw) >= 4 & floor(lre_r2) >= 4 & floor(lre_rsd) >= 4
quietly oneway y group
scalar within = r(rss)
strd_lre r(mss) 160.099494435725110688
scalar lre_between = r(lre)
strd_lre within 180.009782329194251446
display lre_between " " r(lre)
assert floor(lre_between) >= 6 & floor(r(lre)) >= 6
* AtmWtAg: the values (107.8681568 ...) lie within 8.3e-5 of each other, so
* the rounding of each to a double, up to 7e-15, already moves the sums of
* squares in their 11th digit; those of the values read are reached to 15.
* AtmWtAg: 2 groups, 48 observations, difficulty average
insheet using ../../fixtures/strd/AtmWtAg.csv, comma clear double
oneway y group
strd_anova AtmWtAg 1 3.63834187500000E-09 3.63834187500000E-09 1.59467335677930E+01 46 1.04951729166667E-08 2.28155932971014E-10 2.57426544538321E-01 1.51048314446410E-05
assert floor(lre_dfb) >= 15 & floor(lre_ssb) >= 10 & floor(lre_msb) >= 10 & floor(lre_F) >= 10
assert floor(lre_dfw) >= 15 & floor(lre_ssw) >= 10 & floor(lre_msw) >= 10 & floor(lre_r2) >= 10 & floor(lre_rsd) >= 11
* The LRE of every analysis.
matrix list LRE, format(%4.1f) noheader
