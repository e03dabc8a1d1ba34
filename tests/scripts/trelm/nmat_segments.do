* display segments of a stripe
trelm: ov_matrix("A",J(2,3,0))
trelm: ov_matrixcolstripe("A",("price","mpg"\"price","averylongvariablename"\"","L.x"))
trelm: ov_matrixcolstripe_split("A",12)
trelm: ov_matrixcolstripe_split("A",12,0)
trelm: ov_matrixcolstripe_abbrev("A",12)
trelm: ov_matrixcolstripe_split("A",3) == ov_matrixcolstripe_split("A",.)
trelm: ov_matrixcolstripe_split("A",12.9) == ov_matrixcolstripe_split("A",12)
trelm: ov_matrixrowstripe_split("A",12)
trelm: rows(ov_matrixrowstripe_split("nosuch",12)), cols(ov_matrixrowstripe_split("nosuch",12))
trelm: ov_matrixcolstripe_split("A","x")
trelm: ov_matrixcolstripe_split("A",12,"x")
trelm: x = ov_matrixcolstripe_split("A",12,1); rows(x)
* terms: each element a term of its own
trelm: ov_matrixcolstripe_term_index("A")
trelm: ov_matrixcolstripe_term_levels("A")'
trelm: ov_matrixcolstripe_term_size("A")'
trelm: ov_matrixcolstripe_term_omit("A")'
trelm: ov_matrixrowstripe_term_index("A")
trelm: rows(ov_matrixcolstripe_term_size("nosuch")), cols(ov_matrixcolstripe_term_index("nosuch"))
* sample statistics kept with the stripe
trelm: ov_matrixcolstripe_fvinfo("A")
trelm: ov_matrixcolstripe_fvinfo("A",(74,0\10,0\.,0\3,0))
trelm: ov_matrixcolstripe_fvinfo("A",(74,0\20,0\.,0\.,0)); ov_matrixcolstripe_fvinfo("A")
trelm: ov_matrixcolstripe_fvinfo("A",(1,2))
trelm: ov_matrixcolstripe_fvinfo("nosuch")
trelm: ov_matrixcolstripe_fvinfo("nosuch",(1,2))
trelm: ov_matrixcolstripe_fvinfo("A","x")
