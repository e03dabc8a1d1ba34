* Views and copies over factor-variable and time-series varlists: the
* columns are the list's expanded columns, base and omitted columns zero
set obs 6
generate a = mod(_n-1,3) + 1
generate x = _n * 1.5
generate str3 s = "s" + string(_n)
generate byte keep = _n != 2
trelm: ov_data(., "ib2.a x")
trelm: ov_data((2,4), "i.a#c.x")
trelm: ov_view(V=., ., "i.a c.x#i.a")
trelm: V
trelm: trelm_representation(V)
trelm: ov_viewvars(V)
trelm: ov_viewobs(V)
* A selection variable makes a list view; the levels come from its sample
trelm: ov_view(S=., ., "i.a x", "keep")
trelm: S
trelm: trelm_representation(S)
trelm: ov_viewobs(S)'
trelm: ov_view(Z=., ., "a x", 0)
trelm: trelm_representation(Z)
* Subviews share the table; assignment reads the cells into an array
trelm: ov_subview(Q=., V, (2\4), (2,4))
trelm: Q
trelm: trelm_representation(Q)
trelm: W = V
trelm: trelm_representation(W), trelm_representation(V)
trelm: W
* Time-series operators read within the whole dataset
generate t = _n
sort t
char _dta[_TStvar] t
trelm: ov_view(L=., (2,5), "x L.x D.x")
trelm: L
trelm: trelm_representation(L)
trelm: ov_viewvars(L)
trelm: ov_data(., "L2.x i.a#cL.x")
* A variable a view reads may leave the dataset: its cells read "."
generate z = -_n
trelm: ov_view(D=., (1,3), "z i.a")
drop z
trelm: D
* An empty list names every variable
trelm: cols(ov_data(1, "")), cols(ov_data(1, "_all"))
* Lists that cannot be read
trelm: ov_view(E=., ., "i.s")
trelm: ov_data(., "i.x")
trelm: ov_view(E=., ., "i.nosuch")
trelm: ov_sview(E=., ., "L.x")
trelm: ov_sdata(., "i.t")
