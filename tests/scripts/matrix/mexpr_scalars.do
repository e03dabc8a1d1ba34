* Scalar functions of matrices: what cannot be computed is missing.
matrix P = (0,1\1,0)
matrix rownames P = eq1:a eq1:b
matrix colnames P = x y
display trace(P) " " det(P) " " rowsof(P) " " colsof(P) " " diag0cnt(P)
matrix Z = (1,0\2,0)
matrix G = (2,1,0\1,3,1\0,1,4)
matrix R = (1,2,3)
display det(Z) " " det(G) " " det(R)
matrix M = (1,.\3,4)
display trace(M) " " det(M) " " matmissing(M) " " matmissing(P)
matrix M = (.,1\3,4)
display trace(M) " " diag0cnt(M)
display trace(R) " " diag0cnt(R) " " issym(R)
matrix input Q = (1,2\3)
display colsof("Q") " " rowsof("P") " " trace("Q") " " det("Q") " " matmissing("Q") " " issym("Q")
* el() floors its subscripts; M[i,j] reads the same element.
matrix E = (1,2\3,4)
display el(P,2.7,1) " " el(P,0.5,1) " " el(E,2.7,2) " " el(E,1,3) " " el(E,.,1) " " el("Q",1,1)
display E[2,1] " " E[3,1] " " el(E,1,2) " " E[1,2]
local i 2
display E[`i',1] " " E[`i'-1,2] " " E[1.9,2] " " E[0,1]
* issym() is exact.
matrix S = (1,1\1.000000000000001,1)
matrix V = (1,0,0\0,1,0\0,0,1)
display issym(S) " " issymmetric(P) " " issym(V)
* mreldif(): equal missing codes compare equal from version 8.
matrix A = (1,.a\3,4)
matrix B = (1,.a\3,4.4)
display mreldif(A,B) " " mreldif(P,P) " " mreldif(P,A) " " mreldif(P,R)
version 7: display mreldif(A,B)
* rownumb() and colnumb().
display rownumb(P,"b") " " rownumb(P,"eq1:b") " " rownumb(P,"eq1:") " " rownumb(P,"") " " rownumb(P,"zz") " " colnumb(P,"y") " " colnumb("Q","y")
* lnmvnormalden(M, V, X).
matrix m = (0,0,0)
matrix V = (1,0,0\0,1,0\0,0,1)
matrix x = (0\0\0)
display lnmvnormalden(m, V, x)
matrix xr = (1,1,1)
display lnmvnormalden(m, V, xr)
display lnmvnormalden(P, V, x)
display lnmvnormalden(m, P, x)
display lnmvnormalden(m, V, NOSUCH)
display lnmvnormalden(m, V, "NOSUCH")
* The Wishart densities.
matrix W = (2,1\1,2)
matrix I2 = (1,0\0,1)
display lnwishartden(3, I2, W) " " lniwishartden(3, I2, W)
display lnwishartden(3, I2, E) " " lnwishartden(3, I2, R) " " lnwishartden(3, V, W) " " lniwishartden(3, W, "NOSUCH")
display lnwishartden(1, I2, W)
