* A view stays on its own variables whatever moves, adds, drops, renames or
* retypes variables around it, and whatever replaces the data: a view whose
* variables went reads missing and takes no writes, and comes back to them
* with the copy that restore (or snapshot restore) brings back.
*
* viewstep NAMES : STEPS makes fresh data (x byte, y int, z float, s and t
* str2) with four views: V a range view of x y, L a list view of
* observations 3 and 1 of x y, S a string view of s t and O an op.var view
* of i.x c.x#c.y y. It then runs the steps (commands parted by \) quietly
* and checks that each view reads what its variables, found again by their
* names (the names before the colon), hold, and that writes through V, L and
* S land in those variables; with the names - - that the views read missing
* (or "") and that writes through them change nothing.
program define viewstep, rclass
	gettoken names 0 : 0, parse(":")
	gettoken colon 0 : 0, parse(":")
	if "`colon'" != ":" error 198
	quietly {
		drop _all
		snapshot erase _all
		set obs 3
		generate byte x = _n
		generate int y = 10*_n
		generate z = 100*_n
		generate str2 s = "s" + string(_n)
		generate str2 t = "t" + string(_n)
	}
	trelm: V = .; ov_view(V, ., "x y"); L = .; ov_view(L, (3 \ 1), "x y")
	trelm: S = .; ov_sview(S, ., "s t"); O = .; ov_view(O, ., "i.x c.x#c.y y")
	local steps `"`0'"'
	while `"`steps'"' != "" {
		gettoken step steps : steps, parse("\")
		if `"`step'"' != "\" quietly `step'
	}
	tokenize `names'
	local x `1'
	local y `2'
	if "`x'" == "-" {
		trelm: ov_numscalar("vrd", all(V :== .) & all(L :== .) & all(O :== .) & all(S :== ""))
		quietly _datasignature
		local before `r(datasignature)'
		trelm: V[1,1] = 7; V[2,2] = 8; L[1,1] = 6; S[3,2] = "q"
		quietly _datasignature
		local wr = "`r(datasignature)'" == "`before'"
		return local read = cond(vrd, "gone", "WRONG")
		return local write = cond(`wr', "none", "WRONG")
		exit
	}
	trelm: ov_numscalar("vrd", V == ov_data((1::3), "`x' `y'") & L == ov_data((3 \ 1), "`x' `y'"))
	trelm: ov_numscalar("ord", O == ov_data((1::3), "i.`x' c.`x'#c.`y' `y'"))
	trelm: ov_numscalar("srd", S == ov_sdata((1::3), "s t"))
	trelm: V[1,1] = 7; V[2,2] = 8; L[1,1] = 6; S[3,2] = "q"
	quietly count if `x' == cond(_n == 1, 7, cond(_n == 3, 6, _n)) & `y' == cond(_n == 2, 8, 10*_n)
	local nwr = r(N)
	quietly count if t == cond(_n == 3, "q", "t" + string(_n))
	local swr = r(N)
	return local read = cond(vrd & ord & srd, "ok", "WRONG")
	return local write = cond(`nwr' == 3 & `swr' == 3, "ok", "WRONG")
end
* viewrow NAMES : STEPS runs the steps three ways: as they are, inside a
* preserve span (preserve first), and with restore after that span, when
* every view is back on x and y.
program define viewrow
	gettoken names 0 : 0, parse(":")
	gettoken colon 0 : 0, parse(":")
	local line
	foreach how in outside inside restored {
		local before = cond("`how'" == "outside", "", "preserve \ ")
		local after = cond("`how'" == "restored", " \ restore", "")
		local as = cond("`how'" == "restored", "x y", "`names'")
		viewstep `as' : `before'`0'`after'
		local line `line' %-6s "`r(read)'" %-7s "`r(write)'"
	}
	display_row 36 `"`0'"' `line'
end
* One row for a sequence of its own, with what viewstep found.
program define viewseq
	gettoken names 0 : 0, parse(":")
	gettoken colon 0 : 0, parse(":")
	viewstep `names' : `0'
	display_row 60 `"`0'"' %-6s "`r(read)'" "`r(write)'"
end
* display_row WIDTH "TEXT" RESULTS: the text, on a line of its own when it
* is wider than the column, and the results after the column.
program define display_row
	gettoken width 0 : 0
	gettoken text 0 : 0
	local text = trim(`"`text'"')
	if udstrlen(`"`text'"') > `width' {
		display as text `"`text'"'
		local text
	}
	display as text %-`=`width'+1's `"`text'"' `0'
end
* A program's own span within its caller's: its data come back as it ends.
program define inner_span
	preserve
	drop x
	order t
	keep t y
end
* The file that _merge and _append take: x stored wider than the master's
* byte, s wider than its str2, and w new. A merge that fails half-way puts
* back every variable it added. The same data as text, a workbook's XML, a
* transport file, a file of values and a workbook (whose import keeps and
* forgets a copy of the data on its way) replace the data in memory.
quietly {
	drop _all
	set obs 3
	generate double x = _n
	generate str5 s = "using"
	generate w = 1
	save view_moves_u, replace
	outsheet using view_moves_u.csv, comma replace
	xmlsave view_moves_u, replace
	fdasave view_moves_u, replace
	outfile x s w using view_moves_u.raw, replace
	trelm: h = _xlbkcreate(1); _xlbkaddsheet(h, "S"); _xlshwritestrcol(h, 0, 0, 0, "x"); _xlshwritenumcol(h, 0, 1, 0, ov_data(., "x"), -1, 0, "", 0); _xlbksave(h, "view_moves_u.xlsx"); _xlbkrelease(h)
}
* Each row: the views read and written outside a preserve span, inside
* one, and after restore.
display as text _col(38) "outside      inside       restored"
viewrow x y : order y
viewrow x y : order z s
viewrow x y : order y, after(t)
viewrow x y : move z x
viewrow x y : move x t
viewrow x y : generate w = 1
viewrow x y : generate w = 1, before(x)
viewrow x y : generate w = 1, after(x)
viewrow x y : generate w = 1 \ order w z
viewrow x y : drop z
viewrow x y : keep x y s t
viewrow x a : rename y a
viewrow x y : replace y = 100000 in 2
viewrow x y : recast double x
viewrow x y : compress
viewrow x y : tostring z, replace
viewrow x y : encode s, generate(e)
viewrow x y : _regress y x
viewrow x y : _dsasys width 64
viewrow x y : expand 2
viewrow x y : _merge using view_moves_u
viewrow x y : _append using view_moves_u
viewrow x y : capture _merge using ../../fixtures/dta/bad_truncated_data
viewrow x y : trelm: ov_addvar("double", "w")
viewrow x y : trelm: ov_dropvar("z")
viewrow a y : trelm: ov_varrename("x", "a")
viewrow x y : inner_span
viewrow - - : drop _all
viewrow - - : use view_moves_u, clear
viewrow - - : insheet using view_moves_u.csv, clear
viewrow - - : import delimited using view_moves_u.csv, clear
viewrow - - : infile x str5 s w using view_moves_u.raw, clear
viewrow - - : xmluse view_moves_u, clear
viewrow - - : fdause view_moves_u, clear
viewrow - - : import workbook using view_moves_u.xlsx, firstrow clear
viewrow - - : drop x y s t
* A copy kept past restore, a copy forgotten, a program's span inside the
* caller's, and snapshots, which bring their variables back as restore does.
viewseq x y : preserve \ order z \ restore, preserve
viewseq x y : preserve \ order z \ restore, preserve \ move x t
viewseq x y : preserve \ order z \ restore, preserve \ keep z \ restore
viewseq x y : preserve \ drop x \ restore, preserve \ use view_moves_u, clear \ restore
viewseq x y : preserve \ order z \ restore, not
viewseq - - : preserve \ drop x y s t \ restore, not
viewseq x y : preserve \ move x t \ inner_span \ restore
viewseq x y : preserve \ keep x y s t \ inner_span \ drop s \ restore
viewseq x y : snapshot save \ order z \ snapshot restore 1
viewseq x y : snapshot save \ keep z \ snapshot restore 1
viewseq x y : snapshot save \ use view_moves_u, clear \ snapshot restore 1
viewseq x y : snapshot save \ drop x \ snapshot restore 1 \ order t \ snapshot restore 1
viewseq - - : snapshot save \ drop x y s t \ snapshot erase 1
quietly snapshot erase _all
foreach f in view_moves_u.dta view_moves_u.csv view_moves_u.xml view_moves_u.xpt view_moves_u.raw view_moves_u.xlsx {
	erase `f'
}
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
