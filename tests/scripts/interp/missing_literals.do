* A missing value's literal (. and .a to .z) is that missing value wherever
* an expression reads it, whatever variables, scalars, matrices or Trelm
* globals are named after its letter: in generate, replace, if conditions,
* display, scalars, the matrix command and Trelm, alone and with an
* operator after it (.e+1 is . plus 1). The cases are made by the loops;
* one that reads a variable instead stops at its assert with r(9), and the
* line after the call names the case.
program define mv_cases
	args what
	local codes .
	forvalues i = 1/26 {
		local codes `codes' .`=char(96 + `i')'
	}
	foreach c of local codes {
		global mv_case "`what' `c'"
		quietly {
			generate double mv_y = `c'
			assert string(mv_y) == "`c'"
			replace mv_y = 1
			replace mv_y = `c' if _n == 2
			assert string(mv_y) == cond(_n == 2, "`c'", "1")
			count if mv_y == `c'
			assert r(N) == 1
			count if mv_y != `c' & mv_y < .
			assert r(N) == _N - 1
			local shown : display `c'
			assert "`shown'" == "`c'"
			foreach tail in +1 -1 *2 /2 ^2 {
				generate double mv_z = `c'`tail'
				assert string(mv_z) == "."
				drop mv_z
			}
			assert string(real("`c'")) == "`c'"
			scalar s = `c'
			assert string(scalar(s)) == "`c'"
			matrix M = (`c', `c'+1 \ J(1, 1, `c'), 0)
			assert string(el(M, 1, 1)) == "`c'" & string(el(M, 2, 1)) == "`c'"
			assert string(el(M, 1, 2)) == "."
			trelm: ov_local("t", strofreal(`c') + " " + strofreal(`c'+1))
			assert "`t'" == "`c' ."
			drop mv_y
		}
	}
end

* Variables named after every letter, with scalars, matrices and Trelm
* globals of the same names.
set obs 3
forvalues i = 1/26 {
	local l = char(96 + `i')
	quietly generate `l' = 100 + `i'
	scalar `l' = 200 + `i'
	matrix `l' = (300 + `i')
	trelm: `l' = 400 + `i'
}
mv_cases named
display "$mv_case"
display .d " " .e " " d " " e
generate mv_y = .d
list d mv_y in 1/1
drop mv_y

* Only longer names that each letter abbreviates (d2, e2 ...).
drop _all
set obs 3
forvalues i = 1/26 {
	quietly generate `=char(96 + `i')'2 = 500 + `i'
}
mv_cases abbreviated
display "$mv_case"
display .d " " .e

* A period before such a name is read alike for every letter: the variable
* when there is one (a term without operators), not found when there is
* none.
forvalues i = 1/26 {
	local l = char(96 + `i')
	quietly generate w = .`l'2
	assert w == `l'2
	drop w
	capture display .`l'3
	assert _rc == 111
}
display .d2 " " .e2 " " .a2
display .d3

* Numbers with an exponent letter are numbers beside variables named like
* their parts; a d is read as e.
drop _all
set obs 1
foreach v in d e d5 e5 D5 E5 {
	quietly generate `v' = -1
}
display 1e5 " " 1d5 " " 1D5 " " 1E5 " " 1e+5 " " 1d-5 " " .5e1 " " 1.5d1
generate double x = 1d5 + 1e-5 - 2.5D+2
display %21x x
display 1e5+.d " " .d-1e5 " " (.e)+1
