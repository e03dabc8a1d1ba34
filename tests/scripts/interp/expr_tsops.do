* An expression reads a variable's time-series operators as a varlist does:
* every operator text of one or two operators (L, F, D and S, in either
* case, with no number, 0, 1, 2, 20 or 21) gives in generate what tsrevar
* makes of the same element from its varlist, value for value, and fails
* where the varlist fails, with its return code. A case that differs stops
* at its assert; the line after the loop names the last case reached.
set obs 30
generate t = _n
generate p = ceil(_n / 10)
generate x = mod(_n * 7, 11) + _n^2 / 4
replace x = . in 13
char _dta[_TStvar] t
char _dta[_TSpanel] p
sort p t
local ops
foreach a in L F D S l d {
	foreach n in "" 0 1 2 20 21 {
		local ops `ops' `a'`n'
	}
}
local chains `ops'
foreach a of local ops {
	foreach b in L F2 D D20 S3 f0 {
		local chains `chains' `a'`b'
	}
}
local cases 0
foreach op of local chains {
	global ts_case `op'
	capture tsrevar `op'.x
	local rc_list = _rc
	capture generate double e_x = `op'.x
	assert _rc == `rc_list'
	if !_rc {
		assert e_x == `r(varlist)' | (missing(e_x) & missing(`r(varlist)'))
		drop e_x
		local ++cases
	}
	capture drop __*
}
display "$ts_case: `cases' cases read"

* The operators that leave the variable as it is, as a program builds them.
forvalues k = 0/1 {
	generate y`k' = L`k'.x + F`k'.x - D0.x
}
generate z = LF.x + L2F2.x + S0.x + d0s0l0.x - 4 * x
list t x y0 y1 z in 9/13, noobs
* The same messages as a varlist's.
generate w = D21.x
list D21.x
generate w = S1S2S3S4S5S6S7S8S9.x
generate s = string(x)
generate w = L.s
list L.s
generate w = LF.s
* Without a time variable an empty record still reads the plain variable.
char _dta[_TStvar]
char _dta[_TSpanel]
generate w = LF.x + D0.x
generate v = L.x
