* cox with factor variables: e(df_m) counts the coefficients estimated
* R: coxph(Surv(t, d) ~ age + factor(sex), ties = "breslow"): LR 0.28846 on 2 df,
*    p .86569, age -.01722391, sex2 .21470387; ~ age + factor(grp): LR 2.35235 on 3 df
set obs 20
gen t = 1 + mod(7*_n, 13)
gen d = mod(_n,4) > 0
gen age = 40 + mod(_n*11, 17)
gen sex = 1 + mod(_n,2)
gen grp = 1 + mod(_n,3)
quietly cox t age i.sex, dead(d)
di e(df_m) "  " %9.6f e(chi2) "  " %8.5f chi2tail(e(df_m), e(chi2)) "  " %10.8f _b[age] "  " %10.8f _b[2.sex]
quietly cox t age i.grp, dead(d)
di e(df_m) "  " %9.6f e(chi2)
* robust: the Wald test has as many degrees of freedom
quietly cox t age i.sex, dead(d) robust
di e(df_m)
* a plain fit is unchanged
quietly cox t age, dead(d)
di e(df_m)
