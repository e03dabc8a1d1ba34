* a session through the matrix command's main paths
matrix input A = (1 2 3 \ 4 5 6)
local c : colnames A
display "`c'"
matrix input Q = (1,2\3)
display colsof("Q")
matrix A = (4,2\2,1)
matrix C = invsym(A)
matrix list C
display diag0cnt(C)
local r : rownames C
display "`r'"
matrix S = (1,2\2,4)
matrix T = inv(S)
matrix T = S/0
matrix Z = I(0)
matrix P = (0,1\1,0)
display det(P)
display el(P,2.7,1)
display el(P,0.5,1)
matrix drop _all
matrix A = (1,2\3,4)
matrix dir
matrix A[2,3] = 5
matrix A[101,1] = 0
matrix rename Z Y
matrix B = (2,1\1,2)
matrix symeigen X v = B
matrix list v
display X[1,1]
local c : colnames X
display "`c'"
matrix M = (1,2,3\4,5,6)
matrix svd U w V = M
matrix M = (1,2,3\4,5,6\7,8,10)
matrix rownames M = a b
local r : rownames M
display "`r'"
matrix svd U w V = M
matrix UWV = U*diag(w)*V'
display mreldif(UWV, M) < 1e-12
matrix R = (0,-1\1,0)
matrix eigenvalues re im = R
matrix list re
matrix list im
matrix M2 = M[1..2,1...]
matrix eigenvalues re im = M2
matrix N = (1,.\.,1)
matrix eigenvalues re im = N
