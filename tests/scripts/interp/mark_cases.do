* Ten observations: a = 1..10, w the weights 1 0 2 1 1 1 1 1 1 1, x with
* . in 3 and .a in 5, s a str5 empty in 4.
set obs 10
generate a = _n
generate w = 1
replace w = 0 in 2
replace w = 2 in 3
generate x = _n
replace x = . in 3
replace x = .a in 5
generate str5 s = "t"
replace s = "" in 4
* marks shows a marker's values, one digit per observation.
program marks
local m
forvalues i = 1/10 {
local v = `1'[`i']
local m `m'`v'
}
display "`1': `m'"
end
* mark: 1 for the observations the if, in and weights select; a marker is
* a byte variable that later commands see.
mark m0
marks m0
mark m1 if a > 2 in 2/8
marks m1
mark m2 [fw=w]
marks m2
mark m3 [fw=w], zeroweight
marks m3
mark m4 [iw=w-2]
marks m4
mark m5 [aw=x]
marks m5
mark m6 [aw=w] if a < 3
marks m6
markout m6
mark e1 [fw=w-1]
mark e2 [fw=w/2]
mark a
mark e3 x
mark e4, bogus
mark e5 [fw=w-1] if w > 0
* markout sets to 0 where a variable is missing (or a string empty).
mark n0
markout n0
marks n0
mark n1
markout n1 x
marks n1
mark n2
markout n2 x, sysmissok
marks n2
mark n3
markout n3 a s
marks n3
mark n4
markout n4 a s, strok
marks n4
mark z if a > 5
markout z x
marks z
markout a x
markout
* marksample marks the sample from the macros syntax left.
program define sample
syntax [varlist] [if] [in] [fweight] [, NOVARlist ZEROweight]
marksample touse, `novarlist' `zeroweight'
local m
forvalues i = 1/10 {
local v = `touse'[`i']
local m `m'`v'
}
c_local marks `m'
end
sample a
display "`marks'"
sample x if a > 1 in 1/9
display "`marks'"
sample x, novarlist
display "`marks'"
sample a [fw=w]
display "`marks'"
sample a [fw=w], zeroweight
display "`marks'"
sample a s
display "`marks'"
local varlist a s
marksample t, strok
marks `t'
marksample 1t
marksample t, bogus
* markin gives the narrowest range of the observations that pass.
markin if a >= 5 & a <= 8
display "`in'"
markin if a > 3 in 2/6
display "`in'"
markin if a == 2 | a == 7
display "`in'"
markin if a > 20
display "`in'"
markin
display "`in'"
markin in 3/4
display "`in'"
markin if sum(a) > 20
display "`in'"
markin if a > 8, name(r)
display "`r'"
markin, name(a-b)
