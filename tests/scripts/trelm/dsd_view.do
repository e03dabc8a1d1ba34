* Views read and write dataset cells without copying
set obs 5
gen x=_n
gen y=10*_n
replace y=. in 3
trelm: V=.; ov_view(V,(2,4),1); trelm_representation(V)
trelm: V[1,1]=-1; _ov_data(2,1)
trelm: o=ov_viewobs(V); o[2]
trelm: V
trelm: isview(V), isview(o)
trelm: trelm_representation(o)
trelm: ov_viewvars(V)
trelm: W=.; ov_view(W, (1 \ 5), (2, 1)); W; trelm_representation(W); ov_viewobs(W)
trelm: ov_view(W, ., ., 0); W; trelm_representation(W)
trelm: ov_view(W, ., "x y"); trelm_representation(W); ov_viewvars(W)
trelm: ov_view(W, (3, 2), 1); rows(W), cols(W); trelm_representation(W)
trelm: ov_view(W, (4, 2), 1)
trelm: ov_viewobs(o)
trelm: ov_viewvars(1)
* Subviews copy no data
trelm: ov_view(V, (2, 5), (1, 2)); S=.; ov_subview(S, V, (2, 3), 2); S; trelm_representation(S); ov_viewobs(S)
trelm: ov_subview(S, V, (1 \ 4), .); S; trelm_representation(S)
trelm: ov_subview(S, V, (3, 2), .); rows(S)
trelm: ov_subview(S, V, (5, 2), .)
trelm: ov_subview(S, V, 1.5, (1 \ 2)); S
trelm: A = (1, 2 \ 3, 4); ov_subview(S, A, 2, .); S[1,1] = 9; A; trelm_representation(S)
trelm: ov_subview(V, V, 4, 1); V; ov_viewobs(V)
trelm: ov_subview(S, V, (1, 2, 3), 1)
* String views
gen str4 s = "s" + string(_n)
trelm: ov_sview(W, (1, 2), "s"); W; W[2,1] = "new"; _ov_sdata(2, 3)
trelm: ov_sview(W, 1, "x"); W == ""; W == "s1"
trelm: ov_view(W, (1, 2), 1); W == (1 \ -1), W != (1 \ 2), W < (2 \ 2)
trelm: ov_view(W, 1, "s"); W
* Cells beyond the dataset read as missing or empty and take no writes
trelm: ov_view(W, (4, 5), .); ov_sview(S, 5, "s"); W; S
drop s
drop in 5
trelm: W; S == ""
trelm: W[2,1] = 7; W[1,2] = 8; W; ov_data(., .)'
* strL variables are refused before the view changes
drop _all
set obs 5
gen strL s="abc"
trelm: W=.; ov_sview(W,.,"s")
trelm: W
trelm: ov_sview(W, ., 1)
trelm: ov_sdata(1, "s")
