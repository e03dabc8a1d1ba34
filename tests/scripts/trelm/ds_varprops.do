* Names, types and the one-variable argument (exact name, or a number rounded)
set obs 3
trelm: k=ov_addvar(("int","str5","strL","byte"),("a","b","c","d"))
trelm: ov_varname((1, 2)), ov_varname(4)
trelm: ov_varname(0)
trelm: ov_varname(5)
trelm: ov_varname("a")
trelm: ov_vartype("b"), ov_vartype(1.6), ov_vartype(2.5), ov_vartype(3)
trelm: ov_vartype("nosuch")
trelm: ov_vartype("a b")
trelm: ov_vartype("b*")
trelm: ov_vartype(0)
trelm: ov_vartype((1,2))
trelm: ov_vartype(1i)
trelm: ov_isstrvar("c"), ov_isstrvar("b"), ov_isstrvar("a"), ov_isnumvar("d"), ov_isnumvar("b")
* Renaming moves the label
trelm: ov_varlabel("a", "the a"); ov_varrename("a", "z"); ov_varname(1), ov_varlabel("z")
trelm: ov_varrename("z", "b")
trelm: ov_varrename("z", "1x")
trelm: ov_varrename("z", 1)
* Formats of the variable's class, stored as given
trelm: ov_varformat("b","%9.2f")
trelm: ov_varformat("z","%9s")
trelm: ov_varformat("z","%10.3f"); ov_varformat("z"), ov_varformat("b")
trelm: ov_varformat("b","%-12s"); ov_varformat("c","%20s"); ov_varformat(2), ov_varformat(3)
* Labels: at most 320 bytes are handed on, the label keeps 80 characters
trelm: ov_varlabel("d", 400*"x"); ustrlen(ov_varlabel("d"))
trelm: ov_varlabel("d", ""); ov_varlabel("d") == ""
* Value-label names: numeric variables only; stored whether or not the set exists
trelm: ov_varvaluelabel("b","yn")
trelm: ov_varvaluelabel("z","yn"); ov_varvaluelabel("z")
trelm: ov_varvaluelabel("z",""); ov_varvaluelabel("z") == ""
trelm: ov_varvaluelabel("z","a b")
* Name and format tests
trelm: ov_isvarname("str5"), ov_isvarname("str0"), ov_isvarname("_cons"), ov_isvarname("in"), ov_isvarname("ok")
trelm: ov_isname("a b"), ov_isname("ab"), ov_isname("1a")
trelm: ov_isfmt("%9s"), ov_isnumfmt("%9s"), ov_isstrfmt("%9s"), ov_isnumfmt("%9.2f"), ov_isfmt("x")
trelm: ov_isfmt(1)
* Variable lists: ranges, operators, and factor terms (not taken)
trelm: s="z-c"; _ov_unab(s); cols(s)
trelm: s
trelm: s="z nw"; _ov_unab(s, ("nw", "nx")); s; ov_nvar()
trelm: s="z n w"; _ov_unab(s, "n w")
trelm: s="z, opt"; _ov_unab(s)
trelm: s="nosuch"; _ov_unab(s); s
trelm: s=("z","b"); _ov_unab(s)
gen t=_n
sort t
char _dta[_TStvar] t
trelm: s="L.z b"; _ov_unab(s); s
trelm: s="i.z"; _ov_unab(s)
trelm: _ov_varlist(("z","b-c"), 0, 0)
trelm: _ov_varlist("L.z", 0, 0)
trelm: _ov_varlist("L.z", 0, 1)
trelm: _ov_varlist("i.z", 0, 1)
trelm: _ov_varlist("i.z", 1, 1)
trelm: _ov_varlist("nosuch", 0, 0)
trelm: _ov_varlist("z", (1,1), 0)
trelm: _ov_ivarlist(("z-c", "L2.d"))
* one element per level column of a factor, with its base and omitted marks
replace z = mod(_n, 2) + 1
trelm: _ov_ivarlist("i.z")
trelm: _ov_ivarlist(("io1.z", "c.t#ib2.z", "L.z"))
* a factor with no nonmissing values has no columns
replace z = .
trelm: cols(_ov_ivarlist("i.z"))
trelm: _ov_ivarlist("i.nosuch")
