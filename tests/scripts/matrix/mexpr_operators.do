* Operators of matrix expressions: values, the names results carry, and
* the storage a result keeps.
program define mshow
    local r : rowfullnames `1'
    local c : colfullnames `1'
    display "`1'[`=rowsof(`1')',`=colsof(`1')'] rows: `r'; cols: `c'"
    forvalues i = 1/`=rowsof(`1')' {
        local line
        forvalues j = 1/`=colsof(`1')' {
            local line `line' `=string(el(`1',`i',`j'), "%9.0g")'
        }
        display "  `line'"
    }
end
matrix A = (1,2\3,4)
matrix rownames A = a b
matrix colnames A = x y
matrix B = (5,6\7,8)
matrix rownames B = p q
matrix colnames B = u v
* A literal's elements are named by position.
mshow A
matrix L = (1,2\3,4)
mshow L
* Sums and differences carry the right operand's names.
matrix C = A*B' + I(2)
mshow C
matrix D = A - B
mshow D
matrix D = -A
mshow D
* Products: the rows of the left operand, the columns of the right.
matrix P = A*B
mshow P
matrix P = 2*A
mshow P
matrix P = A*2
mshow P
matrix P = A/4
mshow P
matrix P = (3)*A
mshow P
matrix S = (5)
matrix T = 2 + S
mshow T
matrix T = S + 2
mshow T
* Transposition exchanges the names.
matrix T = A'
mshow T
matrix T = (1,2,3\4,5,6)'
mshow T
* Kronecker products nest the names.
matrix K = A # (1,0\0,1)
mshow K
matrix M = (.,1)
matrix K = M # (2,3)
mshow K
* Joins.
matrix J = (A, B \ B, A)
mshow J
matrix J = nullmat(NOSUCH), A
mshow J
matrix J = nullmat(NOSUCH) \ nullmat(NONE)
* Symmetric results; a transposed symmetric matrix exchanges its names.
matrix Y = I(2) + I(2)
matrix list Y
matrix Y3 = 3*Y
matrix list Y3
matrix Yt = I(2)'
matrix list Yt
matrix Y = I(2) + A
matrix list Y
* Missing values.
matrix Ma = (1,.a\3,4)
matrix N = Ma + A
mshow N
* A literal's own missing code stays when the sum is built in it.
matrix N = (1,.a\3,4) + A
mshow N
matrix N = (1,.\3,4) * A
mshow N
* Numbers computed from intermediate results leave no temporary behind.
matrix t = trace(A*B') + det(A*A)
display el(t,1,1)
* Failures, with nothing left behind.
matrix X = A + (1,2,3)
matrix X = A * (1,2,3)
matrix X = (1\2) * (1\2)
matrix X = A / 0
matrix X = A / .
matrix X = A * NOSUCH
matrix X = I(10) # I(11)
matrix X = (1,2 \ 3)
display rowsof(X)
matrix dir
