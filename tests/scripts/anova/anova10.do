* Analysis of variance by cells: a two-way design with its interaction,
* sequential sums of squares on replay, nesting with error terms and the
* errors of the model line.
set obs 12
gen n = _n
gen a = 1+(n>6)
gen b = 1+mod(n-1,3)
gen y = mod(7*n,11)
gen x = mod(n*n,7)
_anova10 y a b a*b
display e(N) " " e(df_m) " " e(df_r) " " e(mss) " " e(rss) " " e(sstype)
display e(term_1) "|" e(term_3) "|" e(ss_1) "|" e(df_2) "|" e(F_1)
display e(cmdline) "|" e(properties) "|" e(varnames) "|" e(cmd) "|" e(depvar)
* the coefficients name their cells
display _b[a[2]] " " _b[a[2]*b[1]] " " _b[_cons]
* a replay with the other type recomputes, the posted results stay partial
_anova10, sequential
display e(sstype) " " e(ss_3)
_anova10, detail regress anova nooutput
* the levels of the saved model on replay
_anova10, detail noanova
* a term typed before a main effect: design columns follow the terms' ranks
_anova10 y a*b a, nooutput
anovadef, showorder
* a / b|a / : a is tested against b|a, and b|a again against the residual
_anova10 y a / b|a /
display e(errorterm_1) " " e(ssdenom_1) " " e(dfdenom_1) " " e(F_1) " " e(F_2)
* a continuous covariate and a quadratic term
_anova10 y a x x*x, continuous(x)
anovadef, alt
* the regression-style table: each coefficient under its term and levels
_anova10, regress noanova
display r(tn1) "|" r(tl1) "|" r(tn4) "|" r(tl4) "|" r(tn5) "|" r(tl5)
* levels 0 and 2.5 are numbered by rank
gen c = cond(b==1, 0, cond(b==2, 2.5, 7))
_anova10 y c, detail noanova
anovadef
display r(tid2) "|" r(tid3) "|" r(tid4)
_anova10 y a, noconstant
display e(df_m) " " e(r2)
* a saturated model: no residual, no F
_anova10 y n
display e(df_r) " " e(F) " " e(r2_a)
* models without terms: the constant alone, and nothing at all
_anova10 y
_anova10 y, noconstant nooutput
display e(rss) " " e(df_r) " " e(mss)
* errors of the model line
_anova10 y / a
_anova10 y a*b b*a
_anova10 y a*a
_anova10 y a b, category(a) continuous(b) class(b)
_anova10 y a b x, category(a) continuous(b)
_anova10 y a b, category(x)
_anova10 y a, bse(a)
_anova10 y a, bseunit(a)
_anova10 y a, grouping(a)
_anova10 y a*b*x*n*c*a*b*x*n
gen str1 sv = "s"
_anova10 y a sv
_anova10 sv a
gen strL sl = "1"
_anova10 y a sl
_anova10 sl a
_anova10 y a [aw=x], repeated(a)
_anova10 y a if a > 5
_anova10 y a if n == 1
* models naming more variables than the design can hold
forvalues i = 1/101 {
  quietly gen v`i' = mod(n, 2)
  local vl `vl' v`i'
}
_anova10 y `vl'
drop v1-v101
* the replay needs an anova
_regress y a
_anova10
anovadef
* an unbalanced design: partial sums of squares 5.9753086, 58.578512 and
* 35.801653, sequential ones 5.3781513, 46.222157 and 35.801653, worked
* out independently from sum-to-zero contrasts and nested fits
drop _all
set obs 17
gen n = _n
gen a = 1+(n>7)
gen b = 1+mod(n,3)
gen y = mod(7*n,11) + mod(n*n,5)
_anova10 y a b a*b
_anova10 y a b a*b, sequential nooutput
display e(ss_1) " " e(ss_2) " " e(ss_3) " " e(df_r)
* labels of long names break over lines, the numbers on the last one
gen firstfactor = a
gen secondfactor = b
gen thirdfactorname = 1+mod(n,2)
_anova10 y firstfactor secondfactor thirdfactorname firstfactor*secondfactor*thirdfactorname
display e(term_4)
_anovatest firstfactor secondfactor thirdfactorname firstfactor*secondfactor*thirdfactorname
* weights that are missing, zero or negative leave their observations out,
* beside those the range and the condition leave out; frequency weights
* must be whole where they are used
drop _all
set obs 12
gen n = _n
gen a = 1+(n>6)
gen b = 1+mod(n-1,3)
gen y = mod(7*n,11)
gen wt = cond(n == 2, -1, cond(n == 3, 0, cond(n == 4, ., 1 + mod(n, 2) / 2)))
_anova10 y a b [aw=wt] in 2/11 if n != 6
display e(N) " " e(df_r) " " e(mss) " " e(rss)
count if e(sample)
capture noisily _anova10 y a b [fw=wt] if n != 6, nooutput
display _rc
gen iw = round(wt)
_anova10 y a b [fw=iw] if n != 6, nooutput
display e(N) " " e(df_r) " " e(mss) " " e(rss)
count if e(sample)
_manova10 y n = a [aw=wt] in 2/11, nooutput
display e(N) " " e(df_r)
count if e(sample)
