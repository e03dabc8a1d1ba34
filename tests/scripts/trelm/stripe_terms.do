* the term queries of a stripe count runs of one equation and name record
matrix A = (1,2,3,4,5)
matrix colnames A = 1.a 2.a 3.a x o.z
trelm: ov_matrixcolstripe_term_index("A")
trelm: ov_matrixcolstripe_term_levels("A")'
trelm: ov_matrixcolstripe_term_size("A")'
trelm: ov_matrixcolstripe_term_omit("A")'
* an interaction counts the product of its factors' levels
matrix B = (1,2,3,4,5)
matrix colnames B = e1:1.a#1.b e1:1.a#2.b e1:2.a#1.b e2:x e2:_cons
trelm: ov_matrixcolstripe_term_index("B")
trelm: ov_matrixcolstripe_term_levels("B")'
trelm: ov_matrixcolstripe_term_size("B")'
* one element is one term of size 1
matrix C = (1)
trelm: ov_matrixcolstripe_term_size("C")'
