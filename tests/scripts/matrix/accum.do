* cross-product matrices over the observations: x = 1,2,3; y = 2,4,7; g = 1,1,2
input x y g
1 2 1
2 4 1
3 7 2
end
* X'X with the constant last: 1+4+9 = 14, 1+2+3 = 6, N = 3
matrix accum A = x
matrix list A
return list
* the means: 6/3 = 2, and 1 for the constant, on a row named _cons
matrix accum A = x, means(m)
matrix list m
* no variables: only N; with noconstant as well: nothing to accumulate
matrix accum A =
matrix list A
matrix accum A = , noconstant
matrix accum A = x y, noconstant
matrix list A
* deviations from the means 2 and 13/3: x 2, xy 5, y 114/9; the constant keeps the sums
matrix accum A = x y, deviations
matrix list A
* analytic weights 1,1,2 total 4 and are scaled to sum to N = 3: .75 .75 1.5
matrix accum A = x [aw=g]
matrix list A
* frequency weights: N is their total 4; x'x = 1+4+2*9 = 23, sum 1+2+6 = 9
matrix accum A = x [fw=g]
matrix list A
display r(N)
* importance weights over an empty sample: all zero; other weights: no observations
matrix accum A = x if x > 5 [iw=g]
matrix list A
matrix accum A = x if x > 5
matrix accum A = x if x == 1
matrix accum A = x, means(1m)
matrix accum A = x, bogus
matrix accum A = x, oldbuildraw absorb(g)
matrix accum A = x y, oldbuildraw noconstant
matrix list A
matrix accum A x
*
* y'X: 2*1+4*2+7*3 = 31 and 2+4+7 = 13, on the row y
matrix vecaccum a = y x
matrix list a
return list
* frequency weights: 2*1+4*2+2*7*3 = 52
matrix vecaccum a = y x [fw=g], noconstant
matrix list a
return list
* analytic weights: the weighted sums 52 and 20 over the mean weight 4/3
matrix vecaccum a = y x [aw=g]
matrix list a
* an empty list has no first variable, with or without the constant
matrix vecaccum a =
matrix vecaccum a = , noconstant
matrix vecaccum a = y if x > 5
matrix vecaccum a = y if x > 5, anysumok
matrix list a
*
* group totals of y*(x, 1): (10, 6) and (21, 7); their outer products summed
matrix opaccum O = x, group(g) opvar(y)
sort g
matrix opaccum O = x, group(g) opvar(y)
matrix list O
return list
* groups of one observation: the sum of y^2 x x' = 4+64+441 = 509
generate id = _n
sort id
matrix opaccum O = x, group(id) opvar(y) noconstant
matrix list O
sort g
matrix opaccum O = x, group(g)
matrix opaccum O = x, opvar(y)
matrix opaccum O = , group(g) opvar(y) noconstant
matrix opaccum O = x [fw=g], group(g) opvar(y)
* a string group variable: runs of equal text
generate str3 s = cond(g == 1, "a", "b")
sort s
matrix opaccum O = x, group(s) opvar(y)
matrix list O
* a string variable in the list or as the operator variable leaves no
* observations, and O stays as it was
matrix opaccum O = s, group(s) opvar(y)
matrix opaccum O = x, group(s) opvar(s)
generate strL t = s
matrix opaccum O = x, group(s) opvar(t)
display r(N)
matrix list O
