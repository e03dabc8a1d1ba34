* Block copies: observation argument, variable argument, selection variable
set obs 5
gen x=_n
gen y=10*_n
replace y=. in 3
trelm: rows(ov_data(.,("x","y"),0))
trelm: ov_data((.,.),1)
trelm: rows(ov_data((3,2),1))
trelm: ov_data((4,2),1)
trelm: ov_data(., .)
trelm: ov_data((1,.), 2)
trelm: ov_data((1 \ 1 \ 5), (2, 1))
trelm: ov_data((2, 3 \ 1, 1), 1)
trelm: ov_data(., 1, 0)
trelm: ov_data(., 2, 0)
gen byte keep = mod(_n, 2)
replace keep = . in 2
trelm: ov_data(., 1, "keep")
trelm: ov_data(., 1, 3)
* Errors of the observation and variable arguments
trelm: ov_data(0, 1)
trelm: ov_data(6, 1)
trelm: ov_data(., 4)
trelm: ov_data(., 0)
trelm: ov_data((1, 2, 3), 1)
trelm: ov_data(., (1 \ 2))
trelm: ov_data("a", 1)
trelm: ov_data(., 1i)
trelm: ov_data(., 1, 4)
trelm: ov_data(., 1, -1)
trelm: ov_data(., 1, (1, 2))
trelm: ov_data(., 1, "nosuch")
* Names: abbreviations, wildcards, ranges, time-series operators
trelm: ov_data((1 \ 2), "x y")
trelm: ov_data(1, "x-keep")
trelm: ov_data(2, ("k*", "x"))
trelm: ov_data(., "nosuch")
* Factor variables expand into one column per level, the base column zeros
trelm: ov_data(., "i.x")
gen t = _n
sort t
char _dta[_TStvar] t
trelm: ov_data(., "L.x D.y")
trelm: ov_data(., "L.x", 0)
trelm: ov_sdata(., "L.x")
* String copies
gen str3 s = "ab" + string(_n)
replace s = "" in 4
trelm: ov_sdata((1 \ 2 \ 4), ("s", "x"))
trelm: ov_sdata(., "s", 0)
trelm: ov_data(1, "s")
gen strL big = "long" + string(_n)
trelm: ov_sdata(2, "big")
* Row totals count repeated rows in 64 bits: past the largest matrix they fail before anything is allocated
drop _all
set obs 1200
gen byte b = 1
trelm: R = J(1789570, 1, (1, .)); rows(R) * 1200
trelm: ov_data(R, 1)
trelm: ov_sdata(R, 1)
trelm: ov_store(R, 1, 1)
trelm: V = .; ov_view(V, R, 1)
trelm: rows(ov_data(R[|1,1 \ 3,2|], 1))
