* before any estimates there is no constraint matrix to make or show
matrix makeCns 1
matrix dispCns
* two coefficients x and y posted: restriction rows from exp = exp
matrix b = (1,2)
matrix V = I(2)
matrix colnames b = x y
matrix colnames V = x y
matrix rownames V = x y
ereturn post b V
matrix dispCns, r
return list
constraint 1 2*x = y/2
matrix makeCns 1
matrix dispCns
matrix dispCns, r
return list
* brackets, _b[], unary minus and constants on both sides
constraint 2 -(x - 3) = _b[y]*2 + 1
constraint 3 x == 4
matrix makeCns 1/3
matrix dispCns
* ranges written with a dash; numbers without a constraint are skipped
matrix makeCns 2-9
matrix dispCns
* products of two coefficients and division by zero are not linear
constraint 4 x*y = 0
matrix makeCns 4
constraint 5 x/0 = 1
matrix makeCns 5
constraint 6 ln(x) = 0
matrix makeCns 6
* a failed make leaves no constraint matrix behind
matrix dispCns, r
return list
* an unknown coefficient, an undefined constraint, a bracket left open
constraint 7 x + q = 1
matrix makeCns 7
matrix makeCns 20
constraint 8 [x
matrix makeCns 8
* a coefficient list: each one zero
constraint 9 x y
matrix makeCns 9
matrix dispCns
* a matrix installed as the constraint matrix: one column more than e(b)
matrix C = (1,-1,0 \ 0,1,2)
matrix makeCns C
matrix dispCns
matrix D = (1,0)
matrix makeCns D
matrix M = (1,.,0)
matrix makeCns M
matrix makeCns nosuch
* two equations of 3 and 4 coefficients
matrix b = (1,2,3,4,5,6,7)
matrix colnames b = eq1:x eq1:y eq1:z eq2:x eq2:y eq2:z eq2:w
matrix V = I(7)
matrix colnames V = eq1:x eq1:y eq1:z eq2:x eq2:y eq2:z eq2:w
matrix rownames V = eq1:x eq1:y eq1:z eq2:x eq2:y eq2:z eq2:w
ereturn post b V
constraint 10 [eq1=eq2]
matrix makeCns 10
constraint 11 [eq1]x = [eq2]w
constraint 12 [eq2]
constraint 13 z
constraint 14 [eq1=eq2]: y
constraint 15 [eq1]: x y
matrix makeCns 11-15
matrix dispCns
constraint 16 [eq3]
matrix makeCns 16
constraint 17 [eq1] x
matrix makeCns 17
matrix dispCns
