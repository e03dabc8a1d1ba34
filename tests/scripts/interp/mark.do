* markers are byte variables: 1 for the observations to use, 0 for the others
set obs 8
mark all
markin if all
macro list _in
mark some if _n > 2 in 1/6
markin if some
macro list _in
* markin gives the narrowest in range for an if-condition
markin if _n == 3 | _n == 5, name(range)
macro list _range
markin if _n > 20
macro list _in
markin if sum(_n) > 10
macro list _in
* weights: zero marks out unless zeroweight; negative and noninteger frequencies are refused
mark fw [fw=_n-1]
markin if fw
macro list _in
mark fwz [fw=_n-1], zeroweight
markin if fwz
macro list _in
mark neg [fw=_n-2]
mark frac [fw=_n/2]
mark imp [iw=_n-2]
markin if !imp
macro list _in
* markout sets the marker to 0 where a variable is missing; it never sets a 1
markout fw some
markin if fw
macro list _in
markout _n
markout all nosuch
* marksample marks the sample a program's syntax describes
program define sample
  syntax [if] [in] [fweight] [, ZEROweight]
  marksample touse, novarlist `zeroweight'
  markin if `touse'
  c_local range `in'
end
sample if _n != 4 in 2/7
macro list _range
sample [fw=_n>3]
macro list _range
sample [fw=_n>3], zero
macro list _range
* mistakes
mark all
mark
marksample 1bad
markin, name(a-b)
