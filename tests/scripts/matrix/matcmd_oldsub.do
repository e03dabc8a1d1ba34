* under version 5 a name with a subscript after "=" copies a block:
* ranges of bounds, open ends, quoted row and column names, equations
matrix input A = (1,2,3\4,5,6\7,8,9)
matrix coleq A = e1 e1 e2
version 5: matrix B = A[2..3, "c1"]
matrix list B
version 5: matrix B = A[., 1]
matrix list B
version 5: matrix B = A[1..., "e1:"]
matrix list B
version 5: matrix B = A[2.., "e2:c3"]
matrix list B
* beyond the source, beyond matsize, beyond any bound, backwards, unknown
* names, trailing words, a missing source
version 5: matrix B = A[1..4, 1]
version 5: matrix B = A[1..101, 1]
version 5: matrix B = A[1..32768, 1]
version 5: matrix B = A[3..2, 1]
version 5: matrix B = A[1.."zz", 1]
version 5: matrix B = A[1, 1] x
version 5: matrix B = Q[1, 1]
* the source may be the target
version 5: matrix A = A[1, 2..3]
matrix list A
