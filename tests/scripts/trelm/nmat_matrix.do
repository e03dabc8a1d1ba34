* a matrix written from Trelm and read back
trelm: ov_matrix("A",(1,2\3,4)); ov_matrix("A")
matrix list A
* a symmetric value is kept packed and reads back whole
trelm: ov_matrix("S",(1,2\2,5)); ov_matrix("S")
trelm: ov_matrix("S") == (1,2\2,5)
* a matrix takes the name of a scalar
scalar z = 3
trelm: ov_matrix("z",I(2))
display z
matrix list z
* a value with no rows deletes
trelm: ov_matrix("A",J(0,5,.)); rows(ov_matrix("A")), cols(ov_matrix("A"))
matrix list A
* references without matrices read as nothing
trelm: rows(ov_matrix("nosuch")), rows(ov_matrix("return(x)")), rows(ov_matrix("s(x)")), rows(ov_matrix("c(x)"))
* r() and e() matrices and their categories
trelm: ov_matrix("r(m)",(1,2,3),"hidden"); ov_matrix_hcat("r(m)")
return list, all
trelm: ov_matrix("e(m)",(4\5)); ov_matrix_hcat("e(m)"); ov_matrix("e(m)")
trelm: ov_matrix_hcat("A"), ov_matrix_hcat("r(nosuch)")
trelm: ov_matrix_hcat("s(x)")
* refused writes
trelm: ov_matrix("e(b)",(1,2))
trelm: ov_matrix("e(V)",(1,2))
trelm: ov_matrix("c(x)",(1,2))
trelm: ov_matrix("return(x)",(1,2))
trelm: ov_matrix("r( x)",(1,2))
trelm: ov_matrix("A",(1,2),"nosuch")
trelm: ov_matrix("A","x")
trelm: ov_matrix(1)
trelm: ov_matrix(("a","b"))
* shapes the store cannot hold are refused and the old matrix stays
matrix B = (7,8)
trelm: ov_matrix("B",J(1,32768,0))
trelm: ov_matrix("B",J(32768,1,0))
matrix list B
* replacing keeps the stripes and the category
matrix rownames B = first
trelm: ov_matrix("r(m)",(1,2),"hidden")
trelm: ov_replacematrix("B",(9,10)); ov_replacematrix("r(m)",(5,6))
matrix list B
trelm: ov_matrix("r(m)"); ov_matrix_hcat("r(m)")
trelm: ov_replacematrix("nosuch",I(2))
trelm: ov_replacematrix("nosuch",J(0,0,.))
trelm: ov_replacematrix("B",(1,2,3))
trelm: ov_replacematrix("e(b)",(1,2))
trelm: ov_replacematrix("s(x)",(1,2))
* an r() matrix is listed with the results, kept packed when symmetric
trelm: ov_matrix("r(q)",(1,2\2,1))
return list
matrix list r(q)
