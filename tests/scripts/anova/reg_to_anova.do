* The analysis of variance of a regression: a one-way design, its term test
* and a sequential replay that leaves the saved results partial.
input a y
1 0
1 2
1 4
2 3
2 5
2 7
3 6
3 8
3 10
end
* a replay needs a built model
qui _regress y i.a, AnovaExtras
_reg_to_anova
_reg_to_anova, buildit
display e(sstype) " " e(rank) " " e(term_1) " " e(ss_1) " " e(F_1) " " e(cmd) " " e(estat_cmd) " " e(varnames)
_anovatest a
display r(ss) " " r(df) " " r(rss) " " r(df_r) " " r(F)
_reg_to_anova, sequential
display e(sstype)
* test terms: unknown names, a slash at the start, symbolic with error terms
_anovatest zz
_anovatest / a
_anovatest a / a, symbolic
_anovatest a, symbolic
* the model is saved for the matrix language
trelm: R=.; S=.; ov_sys_getusb("yanova", R, S); R[(1,2,3,5,6,13,14,16)]; strlen(S)
trelm: ov_sys_putusb("yanova2", R, S)
trelm: ov_sys_putusb("yanova2", R, S)
trelm: R2 = R; R2[1] = 3; ov_sys_putusb("y3", R2, S)
trelm: R2 = R; R2[1] = 1; ov_sys_putusb("y3", R2, S)
trelm: S2 = S; S2[1] = 130*"d"; ov_sys_putusb("y3", R, S2)
trelm: S2 = S; S2[1] = 129*"d"; ov_sys_putusb("y3", R, S2)
* a term list whose link points backwards, and one whose length is wrong
trelm: S2 = S; S2[4] = substr(S[4],1,4) + char(0)+char(0)+char(0)+char(0) + substr(S[4],9,.); ov_sys_putusb("y4", R, S2)
trelm: S2 = S; S2[4] = char(65) + substr(S[4],2,.); ov_sys_putusb("y4", R, S2)

* Two factors with their interaction: every level keeps its column, so the
* partial sums of squares test the estimable functions of each term.
drop _all
input a b y
1 1 3
1 1 5
1 2 6
1 2 8
2 1 7
2 2 12
2 2 10
2 2 11
2 1 6
end
qui _regress y i.a##i.b, AnovaExtras
_reg_to_anova, buildit
display %10.0g e(ss_1) " " %10.0g e(ss_2) " " %10.0g e(ss_3) " " e(term_3)
_reg_to_anova, sequential
* a term written in another order is the model's term; a slash tests against it
_anovatest b#a
_anovatest a / a#b
display r(rss) " " r(df_r)
_anovatest a / a#b / b
_anovatest a#b, symbolic
_anovatest c.a
_test 1.a = 2.a
* without a constant
qui _regress y i.a i.b, AnovaExtras noconstant
_reg_to_anova, buildit noconstant

* Nested terms with error terms: a is tested against b|a, b|a against c|b|a.
gen c = mod(_n,3)+1
qui _regress y i.a / i.b|i.a / i.c|i.b|i.a /, AnovaExtras
_reg_to_anova, buildit
display e(errorterm_1) " " e(errorterm_2) " " e(ssdenom_1) " " e(dfdenom_1)
* sequential: each error term's own sequential sum of squares is the denominator
_reg_to_anova, sequential

* Errors of the options and of the last estimation; each failure drops the
* results, so the regression is run again before the next.
qui _regress y i.a##i.b, AnovaExtras
_reg_to_anova, buildit repeated(c)
qui _regress y i.a##i.b, AnovaExtras
_reg_to_anova, buildit repeated(a a)
qui _regress y i.a##i.b, AnovaExtras
_reg_to_anova, buildit repeated(a b a b a)
qui _regress y i.a##i.b, AnovaExtras
_reg_to_anova, buildit bse(a)
qui _regress y i.a##i.b, AnovaExtras
_reg_to_anova, buildit bseunit(a)
qui _regress y i.a##i.b, AnovaExtras
_reg_to_anova, buildit nosuch
display "`e(cmd)'"
gen w = 1 + (a == 2)
qui _regress y i.a##i.b [aw=w], AnovaExtras
_reg_to_anova, buildit repeated(b)
* a continuous term, which repeated() cannot name
gen x = _n
qui _regress y i.a x, AnovaExtras
_reg_to_anova, buildit repeated(x)
qui _regress y i.a x, AnovaExtras
_reg_to_anova, buildit
_reg_to_anova, buildit
qui _anova10 y a b
_reg_to_anova, buildit

* Repeated measures: four subjects measured at three times. Srep is the
* covariance of the three measures; the Huynh-Feldt epsilon above 1 is reset.
drop _all
input subj time y
1 1 10
1 2 12
1 3 15
2 1 8
2 2 11
2 3 11
3 1 12
3 2 14
3 3 19
4 1 9
4 2 9
4 3 13
end
qui _regress y i.subj i.time, AnovaExtras
_reg_to_anova, buildit repeated(time)
display e(N_bse) " " e(df_bse) " " e(box1) " " %10.8f e(gg1) " " %10.7f e(hf1)
matrix list e(Srep)
* the replay shows the corrections from the saved epsilons
_reg_to_anova, sequential
* bse() names the error term; written as continuous it is not the model's
qui _regress y i.subj i.time, AnovaExtras
_reg_to_anova, buildit repeated(time) bse(i.subj)
qui _regress y i.subj i.time, AnovaExtras
_reg_to_anova, buildit repeated(time) bse(c.subj)
qui _regress y i.subj i.time, AnovaExtras
_reg_to_anova, buildit repeated(time) bse(subj#)
