* Built-in commands under by parse their line once and run each group in
* turn: what they print and leave is what a run per group gave
set obs 12
generate g = ceil(_n / 4)
replace g = . in 11
replace g = .a in 12
generate double x = mod(_n * 7, 5) - 1
generate w = 1 + (g == 2) * 0.5
generate str3 s = cond(_n < 6, "b", "a")
generate byte k = _n
generate f = mod(_n, 3)
sort g
* summarize: each group's table, and r() of the last group
by g: summarize x
return list
by g: summarize x k s, separator(1)
by g: summarize x, meanonly
return list
by g: summarize x, detail
return list
* if and in within by; a group that the if leaves empty
by g: summarize x if g != 2
return list
by g: summarize x if x > 10
return list
by g: summarize x in 1/3
* weights: a non-integer frequency weight fails in the second group
by g: summarize x [aweight = w]
by g: summarize x [fweight = w]
return list
by g, rc0: summarize x [fweight = w]
return list
* an option that is not allowed fails in the first group
by g: summarize x, nosuch
by g, rc0: summarize x, nosuch
* count, with and without if, and r(N) of the last group
by g: count
return list
by g: count if x >= 1
quietly by g: count if k > 10
return list
* string by variables, missing values in a by variable, the sort option
by s, sort: summarize x
by s g, sort: count
sort s k
by g, sort: count
bysort s (k): summarize k
* generate and replace: running sums within each group, a type promoted
* by a later group, a variable that exists already
sort g k
by g: generate double m = sum(x)
by g: generate n = _n if mod(k, 2)
by g: replace k = k * 100 if g > 2
describe k
by g: replace m = -m
list g k m n, noobs sepby(g)
by g: generate m = 1
* the same commands quietly and inside a program
program define grp
    quietly by g: summarize x
    display r(N) " " r(mean) " " r(max)
    quietly by g: count
    display r(N)
end
grp
* factor variables find their levels in each group
by g: summarize i.f
by g: summarize i.f x, meanonly
return list
