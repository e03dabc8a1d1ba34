* The multivariate analysis of variance of the older model line: a one-way
* fit and what it saves, terms ordered by size, error terms, the codes of
* the factor levels, covariates, weights, and the errors of the line.
input a y1 y2
1 0 1
1 2 3
1 4 2
2 3 2
2 5 2
2 7 5
3 6 4
3 8 6
3 10 5
end
_manova10 y1 y2 = a
matrix list e(stat_1)
display "k=" e(k) " rank=" e(rank) " N=" e(N) " df_m=" e(df_m) " df_r=" e(df_r) " k_eq=" e(k_eq)
display e(cmdline) "|" e(properties) "|" e(cmd) "|" e(depvars) "|" e(indepvars) "|" e(predict)
matrix list e(E)
matrix list e(b)
* the saved model in the matrix language's vector form reads back whole
trelm
R = .; S = .
ov_sys_getusb("manova", R, S)
(R[1], R[3], R[13..20], R[24..25])
ov_sys_putusb("mv10", R, S)
end
* a replay lists the codes first with detail; nomanova leaves the table out
_manova10, detail
_manova10, nomanova
* predictions rebuild each observation's design row
_predict f, equation(y2)
_predict r, residuals
_predict s, stdp
_predict d, stddp equation(y1, y2)
* the first equation may be abbreviated, the second may not
_predict d2, stddp equation(y, y2)
_predict q, stddp equation(y1, y)
list a f r s d d2 in 1/4
* a coefficient is [eq]_b[name]; plain names are not this model's
_test [y1]_b[a[2]] = 0
_test [y2]_b[a[1]] - [y2]_b[_cons] = 1
_test [y1]c2 = 0
* the test of a term repeats the fit's; a transformation, a constraint
* matrix with a dependent row, the design columns
_manovatest10 a
matrix S = r(stat)
display mreldif(S, e(stat_1)) " " r(df) " " r(df_r)
matrix Y = (1,-1)
_manovatest10 a, ytransform(Y)
matrix list r(H)
matrix list r(E)
matrix C = (0,1,0,0 \ 0,1,0,0 \ 0,0,1,0)
_manovatest10, test(C)
display r(df)
_manovatest10, showorder
_manovatest10, showorder test(C)
_manovatest10 a#a
_manovatest10 y1
_manovatest a
* three dependent variables and N - k = 3 leave too few residual df
gen b = mod(_n,2)
gen y3 = y1*y2 + b
_manova10 y1 y2 y3 = a*b
* a sample of one, or none
_manova10 y1 y2 = a in 1
_manova10 y1 y2 = a if a > 5
* the line and its options
_manova10 = a
_manova10 y1 y2 a
_manova10 y1 y2 =
_manova10 y1 y2 = / a
_manova10 y1 y2 = a*a
_manova10 y1 y2 = a b a
_manova10 y1 y2 = a, category(b)
_manova10 y1 y2 = a, category(a b)
_manova10 y1 y2 = a, category(a a) nooutput
display e(df_m)
_manova10 y1 y2 = a b y3, category(a) continuous(b)
_manova10 y1 y2 = a b, category(a) continuous(a)
_manova10 y1 y2 = a, bogus
* string variables, str# or strL, are refused on either side
gen str1 s1 = "a"
gen strL sl = "1"
_manova10 y1 s1 = a
_manova10 y1 sl = a
_manova10 y1 y2 = a s1
_manova10 y1 y2 = a sl
drop s1 sl
_regress y1 a
_manova10
_manovatest10 a
* a balanced two-way design: the interaction typed first is tested first,
* while the columns follow the terms' sizes (a, b, then a*b)
drop _all
input a b y1 y2
1 1 3 1
1 1 5 2
1 2 8 2
1 2 6 5
2 1 2 3
2 1 4 3
2 2 9 6
2 2 12 4
3 1 7 8
3 1 6 9
3 2 4 5
3 2 3 7
end
_manova10 y1 y2 = a*b a b
matrix B1 = e(B)
_manova10 y1 y2 = a b a*b, nooutput
display mreldif(B1, e(B)) " " e(term_1) " " e(term_3)
matrix list e(B)
anovadef, showorder
anovadef, alt
display r(tn1) "|" r(tl1) "|" r(tn12) "|" r(tl12)
_manovatest10 b*a
_manovatest10 a b / a*b
* a tested against b|a; a final / tests b|a against the residual too
_manova10 y1 y2 = a / b|a
matrix S = e(stat_1)
display e(errorterm_1) " " e(df_1) " " e(df_2) " " S[1,1]
_manovatest10 a / b|a
display mreldif(S, r(stat)) " " r(df) " " r(df_r)
_manova10 y1 y2 = a / b|a /
* codes: 1, 2, 5 stay, alike in c and c*d; 0, 1 and 1.5, 2, 2.5 and 50,
* 100, 150 become ranks; values that differ only past single precision are
* one level; without a factor only the closing rule is listed; every pair
* takes its 15 columns, and each run of four ends with an indented line
gen c = a + 2*(a==3)
gen d = b - 1
gen f = (a+2)/2
gen g = a + 1e-9*(_n==1)
gen h = 50*a
gen x = mod(_n*_n, 5)
_manova10 y1 y2 = c d c*d, detail nomanova
_manova10 y1 y2 = f, detail nomanova
_manova10 y1 y2 = g, detail nomanova
_manova10 y1 y2 = h, detail nomanova
_manova10 y1 y2 = x, continuous(x) detail nomanova
gen e4 = mod(_n,4)
gen e5 = mod(_n,5)
_manova10 y1 y2 = e4 e5, detail nomanova
_manova10 y1 y2 = c d, detail nooutput
* a covariate: category(a) makes x continuous, as continuous(x) does
_manova10 y1 y2 = a x, continuous(x)
matrix S = e(stat_2)
_manova10 y1 y2 = a x, category(a) nooutput
display mreldif(S, e(stat_2))
* the kind options take variable lists: ranges and patterns
_manova10 y1 y2 = a b x, category(a-b) nooutput
display e(df_m)
_manova10 y1 y2 = a b x, category(a-b) continuous(x*) nooutput
display e(df_m)
_manova10 y1 y2 = a, noconstant
* analytic weights are rescaled to mean 1; frequency weights count
gen w = 1 + mod(_n,3)
_manova10 y1 y2 = a b [aw=w]
_manova10 y1 y2 = a b [fw=w], nooutput
display e(N) " " e(df_r)
