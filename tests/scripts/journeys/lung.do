* A first hour on the survival package's lung data, as write.csv(lung,
* row.names = FALSE) wrote it: "NA" for a missing value, which the import
* reads as missing in the columns of numbers, with a note. Each figure was
* checked against R 4.2 with the survival package; the R command stands in
* the comment above the step, with its values.
import delimited ../../fixtures/journeys/lung.csv, clear
generate byte died = status == 2
label define sx 1 "male" 2 "female"
label values sex sx
* R: table(lung$sex, lung$status): 26 112 / 37 53
tabulate sex died
* R: coxph(Surv(time, status) ~ age + factor(sex), lung, ties = "breslow"):
*    age .017012889 (.0092219537)  female -.512564792 (.1674620631);
*    log likelihood -743.07965, likelihood-ratio chi2 14.084729 on 2 df
cox time age i.sex, dead(died)
display e(df_m) " " e(N) " " %10.5f e(ll) " " %10.6f e(chi2)
display %12.9f _b[age] %14.10f _se[age] %14.9f _b[2.sex] %14.10f _se[2.sex]
* R: ... + ph.ecog: 227 observations, age .011041136, female -.551889570
*    (.1677424480), ph.ecog .462947041 (.1135740521); LR chi2 30.408228, 3 df
cox time age i.sex phecog, dead(died)
display e(df_m) " " e(N) " " %10.6f e(chi2)
display %12.9f _b[age] %14.9f _b[2.sex] %14.10f _se[2.sex] %14.9f _b[phecog] %14.10f _se[phecog]
* The linear predictor of the last fit, uncentred.
* R: X <- model.matrix(fit); summary(X %*% coef(fit)): mean .9113116, sd
*    .4658616, min -.0771207, max 2.161721
_predict double xb, xb
summarize xb
