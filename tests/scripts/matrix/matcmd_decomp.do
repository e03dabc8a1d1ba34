* symeigen: eigenvalues largest first, eigenvector columns named e1 ...,
* rows named like the matrix's rows
matrix input B = (2,1\1,2)
matrix rownames B = a b
matrix symeigen X v = B
matrix list X, format(%10.8f)
matrix list v
* a matrix with a missing value in one of two mirrored cells is not
* symmetric; one that is not square either
matrix input N = (1,.\3,4)
matrix symeigen X v = N
matrix input N = (1,2,3\4,5,6)
matrix symeigen X v = N
* a symmetric matrix with a missing value in its lower triangle
matrix input N = (1,.\.,4)
matrix symeigen X v = N
* names: reserved, missing "=", a missing matrix, words after it
matrix symeigen _b v = B
matrix symeigen X v B
matrix symeigen X v = Z
matrix symeigen X v = B C
matrix dir
* svd: singular values in the order the iteration leaves them; U and V
* carry the matrix's column names
matrix input M = (3,0\0,4)
matrix colnames M = x y
matrix svd U w V = M
matrix list U
matrix list w
matrix list V
* more columns than rows, missing values
matrix input M2 = (1,2,3\4,5,6)
matrix svd U2 w2 V2 = M2
matrix input M3 = (1,2\.,4\5,6)
matrix svd U3 w3 V3 = M3
* the matrix's own name for U replaces it on success
matrix input M4 = (1,0\0,2\0,0)
matrix svd M4 w4 V4 = M4
matrix list M4
matrix list w4
* eigenvalues of a rotation: conjugate pairs, real and imaginary parts
matrix input R = (0,-1\1,0)
matrix colnames R = p q
matrix eigenvalues re im = R
matrix list re
matrix list im
* not square, missing values, a missing matrix
matrix eigenvalues re im = M2
matrix eigenvalues re im = N
matrix eigenvalues re im = Z
matrix eigenval re im = B
matrix list re
matrix eigenva re im = B
