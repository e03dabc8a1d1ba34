* a new matrix has default stripes
trelm: ov_matrix("A",(1,2\3,4)); S=ov_matrixrowstripe("A"); S[2,2]
trelm: ov_matrixrowstripe("A")
trelm: ov_matrixcolstripe("A")
* stripes written with operators and equations read back whole
trelm: ov_matrixcolstripe("A",("eq1","L.x"\"eq1","y")); S=ov_matrixcolstripe("A"); S[1,2]
trelm: ov_matrixcolstripe("A")
matrix list A
trelm: ov_matrixrowstripe("A",("_","a"\"","b")); ov_matrixrowstripe("A")
* an empty stripe argument restores the defaults
trelm: ov_matrixcolstripe("A",J(0,2,"")); ov_matrixcolstripe("A")
* absent matrices
trelm: rows(ov_matrixrowstripe("nosuch")), cols(ov_matrixrowstripe("nosuch"))
trelm: rows(ov_matrixrowprefixnames("nosuch")), cols(ov_matrixrowprefixnames("nosuch"))
* bad stripes leave the old one
trelm: ov_matrixrowstripe("A",("","a"))
trelm: ov_matrixrowstripe("A",("","a",""\"","b",""))
trelm: ov_matrixrowstripe("A",("","a"\"",""))
trelm: ov_matrixrowstripe("A",("","a"\"","a b"))
trelm: ov_matrixrowstripe("nosuch",("","a"))
trelm: ov_matrixrowstripe("e(b)",("","a"))
trelm: ov_matrixrowstripe("s(x)",("","a"))
trelm: ov_matrixrowstripe("A",(1,2))
trelm: ov_matrixrowstripe("A")
* equation labels
trelm: ov_matrixcolstripe("A",("eq1","x"\"eq2","y"))
trelm: ov_matrixcolprefixnames("A",(`""Price in dollars""'\"weight"))
trelm: ov_matrixcolprefixnames("A")
trelm: ov_matrixcolstripe("A")
trelm: ov_matrixcolprefixnames("A",J(0,1,""))
trelm: ov_matrixcolprefixnames("A",("_"\""))
trelm: ov_matrixcolprefixnames("A")
trelm: ov_matrixcolprefixnames("A",(`""open"'\"x"))
trelm: ov_matrixcolprefixnames("A",(306*"a"\"x"))
trelm: ov_matrixcolprefixnames("A",("x"))
trelm: ov_matrixcolprefixnames("A",("x","y"))
trelm: ov_matrixcolprefixnames("A")
* a side with no elements takes no stripe
trelm: ov_matrix("Z",J(3,0,.)); rows(ov_matrixrowstripe("Z")), rows(ov_matrixcolstripe("Z"))
trelm: ov_matrixcolstripe("Z",J(0,2,""))
