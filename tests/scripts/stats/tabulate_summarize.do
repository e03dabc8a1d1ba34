* Summary tables by one and two grouping variables, and oneway.
set obs 12
generate n = _n
generate b = 1 + mod(n - 1, 3)
generate y = mod(7 * n, 11)
tabulate b, summarize(y)
tabulate b, summarize(y) means
tabulate b, summarize(y) nomeans
tabulate b, summarize(y) obs nofreq
* Analytic weights: the frequency is the raw weight sum, obs the count.
generate w = 1
replace w = 2 in 1
tabulate b [aw=w] if n != 10, summarize(y)
* Frequency weights count as observations; one observation has sd 0.
replace w = 3 in 4
tabulate b [fw=w] if n <= 4 | b > 1, summarize(y)
* Two grouping variables: a missing combination has missing statistics.
generate c = n > 6
replace c = 2 in 12
tabulate b c, summarize(y)
tabulate b c, summarize(y) means
label variable y "a response with a rather long label to push the title"
tabulate b c, summarize(y) mean standard freq obs
label variable y ""
* Refusals, and no observations.
tabulate b c, summarize(y) anova
tabulate b, summarize(nosuch)
* A string has no mean: summarizing one, or a string response, is a type mismatch.
generate str3 s = "abc"
tabulate b, summarize(s)
tabulate b c, summarize(s)
oneway s b
drop s
tabulate b if y > 100, summarize(y)
tabulate b [fw=w], summarize(y) scale
* oneway: the analysis of variance, Bartlett's test and its note, and the
* comparisons.
oneway y b
display r(N) " " r(mss) " " r(df_m) " " r(rss) " " r(df_r) " " r(F) " " r(chi2bart) " " r(df_bart)
oneway y b, tabulate bonferroni scheffe sidak
replace y = 3 if b == 1
oneway y b, noanova tabulate
oneway y b
* Every group of one observation: no mean square within, no Bartlett test.
oneway y n in 1/3
display r(F) " " r(chi2bart) " " r(df_bart)
* One group.
oneway y b if b == 2, bonferroni
oneway y
* Eight groups come in two comparison panels, one with wrap.
drop _all
set obs 24
generate g = 1 + mod(_n, 8)
generate y = _n + g * g
oneway y g, noanova sidak
oneway y g, noanova sidak wrap
* More than 375 cells.
drop _all
set obs 376
generate g = _n
generate y = 1
tabulate g, summarize(y)
oneway y g
