* The certified linear regressions, each fitted by _regress from its data
* as read by insheet (polynomial terms generated in double), held to the
* digits it reaches: the log relative error (LRE, lre.do) of every
* coefficient and standard error (the least of each, with the coefficient
* that reaches it), of the residual standard deviation, R-squared, the
* regression and residual sums of squares and F.
run ../../fixtures/strd/lre.do
* Norris: y = B0 + B1*x
insheet using ../../fixtures/strd/Norris.csv, comma clear double
quietly _regress y x
assert e(N) == 36 & e(df_m) == 1 & e(df_r) == 34
strd_coef _cons -0.262323073774029 0.232818234301152
strd_coef x 1.00211681802045 0.429796848199937E-03
strd_reg Norris 0.884796396144373 0.999993745883712 4255954.13232369 26.6173985294224 5436385.54079785
assert floor(lre_b) >= 13 & floor(lre_se) >= 13 & floor(lre_rsd) >= 13
assert floor(lre_r2) >= 15 & floor(lre_mss) >= 15 & floor(lre_rss) >= 13 & floor(lre_F) >= 13
* Pontius: y = B0 + B1*x + B2*x^2
insheet using ../../fixtures/strd/Pontius.csv, comma clear double
generate double x2 = x^2
quietly _regress y x x2
assert e(N) == 40 & e(df_m) == 2 & e(df_r) == 37
strd_coef _cons 0.673565789473684E-03 0.107938612033077E-03
strd_coef x 0.732059160401003E-06 0.157817399981659E-09
strd_coef x2 -0.316081871345029E-14 0.486652849992036E-16
strd_reg Pontius 0.205177424076185E-03 0.999999900178537 15.6040343244198 0.155761768796992E-05 185330865.995752
assert floor(lre_b) >= 12 & floor(lre_se) >= 13 & floor(lre_rsd) >= 13
assert floor(lre_r2) >= 15 & floor(lre_mss) >= 15 & floor(lre_rss) >= 13 & floor(lre_F) >= 13
* NoInt1: y = B1*x, through the origin
insheet using ../../fixtures/strd/NoInt1.csv, comma clear double
quietly _regress y x, noconstant
assert e(N) == 11 & e(df_m) == 1 & e(df_r) == 10
strd_coef x 2.07438016528926 0.165289256198347E-01
strd_reg NoInt1 3.56753034006338 0.999365492298663 200457.727272727 127.272727272727 15750.2500000000
assert floor(lre_b) >= 14 & floor(lre_se) >= 15 & floor(lre_rsd) >= 15
assert floor(lre_r2) >= 15 & floor(lre_mss) >= 14 & floor(lre_rss) >= 14 & floor(lre_F) >= 15
* NoInt2: y = B1*x, through the origin
insheet using ../../fixtures/strd/NoInt2.csv, comma clear double
quietly _regress y x, noconstant
assert e(N) == 3 & e(df_m) == 1 & e(df_r) == 2
strd_coef x 0.727272727272727 0.420827318078432E-01
strd_reg NoInt2 0.369274472937998 0.993348115299335 40.7272727272727 0.272727272727273 298.6666666666667
assert floor(lre_b) >= 15 & floor(lre_se) >= 15 & floor(lre_rsd) >= 15
assert floor(lre_r2) >= 15 & floor(lre_mss) >= 15 & floor(lre_rss) >= 14 & floor(lre_F) >= 14
* Filip: y = B0 + B1*x + B2*x^2 + ... + B10*x^10, x in [-8.8, -3.1]. The
* powers are so nearly collinear that the sweep's tolerance (a pivot below
* 1e-9 of its column's sum of squares is not swept) drops x4 and x2: after
* the higher powers are swept, they keep 3.3e-10 and 6.8e-10 of their sums of
* squares even in exact arithmetic. The model fitted is then another one,
* and the certified figures are not reached.
insheet using ../../fixtures/strd/Filip.csv, comma clear double
* Every digit is read: the values are the nearest doubles to the text
* (0.8116, -6.860120914; 0.9072, -4.324130045).
format y x %21x
list in 1/2, noobs
forvalues p = 2/10 {
    generate double x`p' = x^`p'
}
_regress y x x2-x10
assert e(N) == 82 & e(df_m) == 8 & e(df_r) == 73
assert _b[x2] == 0 & _b[x4] == 0
strd_coef _cons -1467.48961422980 298.084530995537
strd_coef x -2772.17959193342 559.779865474950
strd_coef x2 -2316.37108160893 466.477572127796
strd_coef x3 -1127.97394098372 227.204274477751
strd_coef x4 -354.478233703349 71.6478660875927
strd_coef x5 -75.1242017393757 15.2897178747400
strd_coef x6 -10.8753180355343 2.23691159816033
strd_coef x7 -1.06221498588947 0.221624321934227
strd_coef x8 -0.670191154593408E-01 0.142363763154724E-01
strd_coef x9 -0.246781078275479E-02 0.535617408889821E-03
strd_coef x10 -0.402962525080404E-04 0.896632837373868E-05
strd_reg Filip 0.334801051324544E-02 0.996727416185620 0.242391619837339 0.795851382172941E-03 2162.43954511489
assert floor(lre_r2) >= 2 & floor(lre_mss) >= 2 & floor(lre_F) >= 1
* Longley: y = B0 + B1*x1 + B2*x2 + B3*x3 + B4*x4 + B5*x5 + B6*x6
insheet using ../../fixtures/strd/Longley.csv, comma clear double
quietly _regress y x1-x6
assert e(N) == 16 & e(df_m) == 6 & e(df_r) == 9
strd_coef _cons -3482258.63459582 890420.383607373
strd_coef x1 15.0618722713733 84.9149257747669
strd_coef x2 -0.358191792925910E-01 0.334910077722432E-01
strd_coef x3 -2.02022980381683 0.488399681651699
strd_coef x4 -1.03322686717359 0.214274163161675
strd_coef x5 -0.511041056535807E-01 0.226073200069370
strd_coef x6 1829.15146461355 455.478499142212
strd_reg Longley 304.854073561965 0.995479004577296 184172401.944494 836424.055505915 330.285339234588
assert floor(lre_b) >= 13 & floor(lre_se) >= 13 & floor(lre_rsd) >= 15
assert floor(lre_r2) >= 15 & floor(lre_mss) >= 15 & floor(lre_rss) >= 15 & floor(lre_F) >= 15
* Wampler1: y = B0 + B1*x + B2*x^2 + B3*x^3 + B4*x^4 + B5*x^5
insheet using ../../fixtures/strd/Wampler1.csv, comma clear double
forvalues p = 2/5 {
    generate double x`p' = x^`p'
}
quietly _regress y x x2-x5
assert e(N) == 21 & e(df_m) == 5 & e(df_r) == 15
strd_coef _cons 1.00000000000000 0.000000000000000
strd_coef x 1.00000000000000 0.000000000000000
strd_coef x2 1.00000000000000 0.000000000000000
strd_coef x3 1.00000000000000 0.000000000000000
strd_coef x4 1.00000000000000 0.000000000000000
strd_coef x5 1.00000000000000 0.000000000000000
strd_reg Wampler1 0.000000000000000 1.00000000000000 18814317208116.7 0.000000000000000 .
assert floor(lre_b) >= 10 & floor(lre_se) >= 15 & floor(lre_rsd) >= 15
assert floor(lre_r2) >= 15 & floor(lre_mss) >= 14 & floor(lre_rss) >= 15
* Wampler2: y = B0 + B1*x + B2*x^2 + B3*x^3 + B4*x^4 + B5*x^5
insheet using ../../fixtures/strd/Wampler2.csv, comma clear double
forvalues p = 2/5 {
    generate double x`p' = x^`p'
}
quietly _regress y x x2-x5
assert e(N) == 21 & e(df_m) == 5 & e(df_r) == 15
strd_coef _cons 1.00000000000000 0.000000000000000
strd_coef x 0.100000000000000 0.000000000000000
strd_coef x2 0.100000000000000E-01 0.000000000000000
strd_coef x3 0.100000000000000E-02 0.000000000000000
strd_coef x4 0.100000000000000E-03 0.000000000000000
strd_coef x5 0.100000000000000E-04 0.000000000000000
strd_reg Wampler2 0.000000000000000 1.00000000000000 6602.91858365167 0.000000000000000 .
assert floor(lre_b) >= 13 & floor(lre_se) >= 15 & floor(lre_rsd) >= 15
assert floor(lre_r2) >= 15 & floor(lre_mss) >= 15 & floor(lre_rss) >= 15
* Wampler3: y = B0 + B1*x + B2*x^2 + B3*x^3 + B4*x^4 + B5*x^5
insheet using ../../fixtures/strd/Wampler3.csv, comma clear double
forvalues p = 2/5 {
    generate double x`p' = x^`p'
}
quietly _regress y x x2-x5
assert e(N) == 21 & e(df_m) == 5 & e(df_r) == 15
strd_coef _cons 1.00000000000000 2152.32624678170
strd_coef x 1.00000000000000 2363.55173469681
strd_coef x2 1.00000000000000 779.343524331583
strd_coef x3 1.00000000000000 101.475507550350
strd_coef x4 1.00000000000000 5.64566512170752
strd_coef x5 1.00000000000000 0.112324854679312
strd_reg Wampler3 2360.14502379268 0.999995559025820 18814317208116.7 83554268.0000000 675524.458240122
assert floor(lre_b) >= 10 & floor(lre_se) >= 10 & floor(lre_rsd) >= 15
assert floor(lre_r2) >= 15 & floor(lre_mss) >= 14 & floor(lre_rss) >= 14 & floor(lre_F) >= 14
* Wampler4: y = B0 + B1*x + B2*x^2 + B3*x^3 + B4*x^4 + B5*x^5
insheet using ../../fixtures/strd/Wampler4.csv, comma clear double
forvalues p = 2/5 {
    generate double x`p' = x^`p'
}
quietly _regress y x x2-x5
assert e(N) == 21 & e(df_m) == 5 & e(df_r) == 15
strd_coef _cons 1.00000000000000 215232.624678170
strd_coef x 1.00000000000000 236355.173469681
strd_coef x2 1.00000000000000 77934.3524331583
strd_coef x3 1.00000000000000 10147.5507550350
strd_coef x4 1.00000000000000 564.566512170752
strd_coef x5 1.00000000000000 11.2324854679312
strd_reg Wampler4 236014.502379268 0.957478440825662 18814317208116.7 835542680000.000 67.5524458240122
assert floor(lre_b) >= 8 & floor(lre_se) >= 10 & floor(lre_rsd) >= 14
assert floor(lre_r2) >= 15 & floor(lre_mss) >= 14 & floor(lre_rss) >= 15 & floor(lre_F) >= 15
* Wampler5: y = B0 + B1*x + B2*x^2 + B3*x^3 + B4*x^4 + B5*x^5
insheet using ../../fixtures/strd/Wampler5.csv, comma clear double
forvalues p = 2/5 {
    generate double x`p' = x^`p'
}
quietly _regress y x x2-x5
assert e(N) == 21 & e(df_m) == 5 & e(df_r) == 15
strd_coef _cons 1.00000000000000 21523262.4678170
strd_coef x 1.00000000000000 23635517.3469681
strd_coef x2 1.00000000000000 7793435.24331583
strd_coef x3 1.00000000000000 1014755.07550350
strd_coef x4 1.00000000000000 56456.6512170752
strd_coef x5 1.00000000000000 1123.24854679312
strd_reg Wampler5 23601450.2379268 0.224668921574940E-02 18814317208116.7 0.835542680000000E+16 6.7552445824012241E-03
assert floor(lre_b) >= 6 & floor(lre_se) >= 10 & floor(lre_rsd) >= 14
assert floor(lre_r2) >= 13 & floor(lre_mss) >= 13 & floor(lre_rss) >= 15 & floor(lre_F) >= 13
* The LRE of every fit: the least over the coefficients for b and se.
matrix list LRE, format(%4.1f) noheader
