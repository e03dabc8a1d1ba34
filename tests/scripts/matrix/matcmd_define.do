* the three ways of writing an assignment do the same
matrix input B = (1,2\3,4)
matrix rownames B = a b
matrix A = B
matrix define C = B
mat subst D = B
matrix subs E = B
matrix list D
matrix list E
* a number becomes a 1 x 1 matrix; an expression replaces the old matrix
matrix F = 3
matrix list F
matrix F = B*B'
matrix list F
* names, "=", what follows the expression
matrix 1x = B
matrix _b = B
matrix G B
matrix G = B C
matrix define
* failures leave no temporary behind
matrix G = B*(1,2,3)
matrix dir
* elements: a number into one cell of a dense matrix
matrix input M = (1,2,3\4,5,6\7,8,9)
matrix M[2,3] = -1
matrix M[3,1] = M[1,1] + 10
matrix list M
* a block written from (i,j) when it fits
matrix M[2,2] = (0,0\0,0)
matrix list M
matrix M[3,3] = (1,2)
matrix input O = (1)
matrix O[1,1] = (1,2\3,4)
matrix O[1,1] = J(1,1,7)
matrix list O
* a symmetric matrix keeps its diagonal in place, but an element off it
* makes the matrix dense and changes only that element
matrix S = I(3)
matrix S[2,2] = 5
matrix list S
matrix S[2,3] = 5
matrix list S
matrix S[4,4] = 1
