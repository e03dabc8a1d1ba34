* The hidden estimation-sample marker is no variable a built-in reaches: by
* its number (one past ov_nvar() once it is last, or wherever a variable
* made after the fit left it) each built-in that takes a variable number
* refuses it as it refuses a number past the data (3300; the single-cell
* built-ins read missing and store nothing), and by its name likewise. The
* sample stays the 10 observations of the fit throughout.
program define marker_try
	capture noisily trelm: `0'
	quietly count if e(sample)
	display as text "rc " _rc ", e(sample) " r(N) ", vars " c(k)
end
set obs 30
generate x = _n
generate y = x + mod(_n, 3)
generate str3 s = "abc"
quietly _regress y x in 1/10
trelm: ov_nvar()
trelm: e = ov_nvar() + 1
marker_try ov_store(., e, J(30, 1, 1))
marker_try ov_sstore(., e, J(30, 1, "a"))
marker_try ov_store(., 1, e, J(30, 1, 1))
marker_try ov_data(1, e)
marker_try ov_sdata(1, e)
marker_try ov_data(1, 1, e)
marker_try ov_data(1, (1, e))
marker_try ov_view(V = ., ., e)
marker_try ov_sview(V = ., ., e)
marker_try ov_view(V = ., ., 1, e)
marker_try _ov_data(1, e)
marker_try _ov_sdata(1, e)
marker_try _ov_store(1, e, 1)
marker_try _ov_sstore(1, e, "a")
marker_try ov_varname(e)
marker_try ov_varname((1, e))
marker_try ov_vartype(e)
marker_try ov_isnumvar(e)
marker_try ov_isstrvar(e)
marker_try ov_varformat(e)
marker_try ov_varformat(e, "%9.2f")
marker_try ov_varlabel(e)
marker_try ov_varlabel(e, "sample")
marker_try ov_varvaluelabel(e)
marker_try ov_varvaluelabel(e, "lab")
marker_try ov_varrename(e, "ee")
marker_try ov_dropvar(e)
marker_try ov_keepvar(e)
marker_try ov_dropvar("(e)")
marker_try ov_keepvar("(e)")
* Every loop over the user's variables stays clear of it.
marker_try for (k = 1; k <= ov_nvar(); k++) ov_varname(k)
* A variable made after the fit leaves the marker before it: its number is
* refused there too, and ov_nvar() moves it last again.
generate w = 1
marker_try ov_store(., 4, J(30, 1, 1))
marker_try ov_varname(5)
marker_try ov_nvar()
marker_try ov_varname(4)
marker_try ov_store(., 5, J(30, 1, 1))
marker_try ov_store(., 4, J(30, 1, 7))
list w in 1
