* A view stays on its own variables whatever moves, adds, drops, renames or
* retypes variables around it. viewstep makes fresh data (x byte, y int,
* z float, s and t str2) with four views: V a range view of x y, L a list
* view of observations 3 and 1 of x y, S a string view of s t and O an
* op.var view of i.x c.x#c.y y. It then runs the step quietly and checks
* that each view reads what its variables, found again by their names (the
* names before the colon), hold, and that writes through V, L and S land in
* those variables.
program define viewstep
	gettoken names 0 : 0, parse(":")
	gettoken colon 0 : 0, parse(":")
	if "`colon'" != ":" error 198
	quietly {
		drop _all
		set obs 3
		generate byte x = _n
		generate int y = 10*_n
		generate z = 100*_n
		generate str2 s = "s" + string(_n)
		generate str2 t = "t" + string(_n)
	}
	trelm: V = .; ov_view(V, ., "x y"); L = .; ov_view(L, (3 \ 1), "x y")
	trelm: S = .; ov_sview(S, ., "s t"); O = .; ov_view(O, ., "i.x c.x#c.y y")
	quietly `0'
	tokenize `names'
	local x `1'
	local y `2'
	trelm: ov_numscalar("vrd", V == ov_data((1::3), "`x' `y'") & L == ov_data((3 \ 1), "`x' `y'"))
	trelm: ov_numscalar("ord", O == ov_data((1::3), "i.`x' c.`x'#c.`y' `y'"))
	trelm: ov_numscalar("srd", S == ov_sdata((1::3), "s t"))
	trelm: V[1,1] = 7; V[2,2] = 8; L[1,1] = 6; S[3,2] = "q"
	quietly count if `x' == cond(_n == 1, 7, cond(_n == 3, 6, _n)) & `y' == cond(_n == 2, 8, 10*_n)
	local nwr = r(N)
	quietly count if t == cond(_n == 3, "q", "t" + string(_n))
	local swr = r(N)
	local wr = `nwr' == 3 & `swr' == 3
	display as text %-32s trim(`"`0'"') cond(vrd & ord & srd, " read ok  ", " read WRONG ") cond(`wr', "write ok", "write WRONG")
end
* The file that _merge and _append take: x stored wider than the master's
* byte, s wider than its str2, and w new. A merge that fails half-way puts
* back every variable it added.
quietly {
	drop _all
	set obs 3
	generate double x = _n
	generate str5 s = "using"
	generate w = 1
	save view_moves_u, replace
}
viewstep x y : order y
viewstep x y : order z s
viewstep x y : order y, after(t)
viewstep x y : move z x
viewstep x y : move x t
viewstep x y : generate w = 1
viewstep x y : generate w = 1, before(x)
viewstep x y : generate w = 1, after(x)
viewstep x y : drop z
viewstep x y : keep x y s t
viewstep x a : rename y a
viewstep x y : replace y = 100000 in 2
viewstep x y : recast double x
viewstep x y : compress
viewstep x y : tostring z, replace
viewstep x y : encode s, generate(e)
viewstep x y : _regress y x
viewstep x y : _dsasys width 64
viewstep x y : expand 2
viewstep x y : _merge using view_moves_u
viewstep x y : _append using view_moves_u
viewstep x y : capture _merge using ../../fixtures/dta/bad_truncated_data
viewstep x y : trelm: ov_addvar("double", "w")
viewstep x y : trelm: ov_dropvar("z")
viewstep a y : trelm: ov_varrename("x", "a")
erase view_moves_u.dta
* Views of observations: a row whose observation has gone reads missing and
* takes no write; the others read what now stands at their observation.
drop _all
set obs 4
generate x = _n
trelm: V = .; ov_view(V, ., "x"); L = .; ov_view(L, (4 \ 2), "x")
keep in 2/3
trelm: V'; L'
trelm: V[3,1] = 9; V[4,1] = 9; L[1,1] = 9; L[2,1] = 5
list
