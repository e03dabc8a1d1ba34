* by-groups with factor variables: each group finds its own levels, as
* the same command restricted to the group with if does
set obs 18
gen g = 1 + (_n > 6) + (_n > 12)
gen x = _n
gen y = mod(_n*7,11)
gen b = 1 + (_n > 9)
gen a = cond(g==1, 1 + mod(_n,2), cond(g==2, 3 + mod(_n,2), 5 + mod(_n,3)))
sort g
by g: summarize x y i.a
forvalues k = 1/3 {
  summarize x y i.a if g==`k'
}
by g: summarize i.a, meanonly
di r(N) " " r(mean)
summarize i.a if g==3, meanonly
di r(N) " " r(mean)
* weighted, and with the levels of a second factor
by g: summarize x i.a#i.b [aw=x]
summarize x i.a#i.b [aw=x] if g==2
