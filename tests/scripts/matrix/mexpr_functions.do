* Matrix-valued functions and subscripts.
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
* I(), J() and matuniform().
matrix E = I(2.5)
matrix list E
matrix E = I(0)
matrix E = I(.)
matrix E = I(101)
matrix F = J(2,2,.)
matrix list F
matrix F = J(2,3,1)
mshow F
matrix F = J(0,3,1)
matrix U = matuniform(2,3)
display rowsof(U) " " colsof(U) " " (U[1,1] >= 0 & U[1,1] < 1)
* invsym() drops a collinear column; the names change sides.
matrix A = (4,2\2,1)
matrix rownames A = a b
matrix colnames A = a b
matrix C = invsym(A)
mshow C
display diag0cnt(C)
matrix A = (4,2\2,1)
matrix C = invsym(A)
mshow C
matrix C = syminv((4,2\2,3))
matrix list C
matrix C = invsym((1,2\3,4))
matrix C = invsym((1,2,3))
matrix C = invsym((1,.\.,4))
* inv(): rows take the column names.
matrix G = (4,7\2,6)
matrix rownames G = a b
matrix colnames G = x y
matrix Gi = inv(G)
mshow Gi
matrix S = (1,2\2,4)
matrix T = inv(S)
matrix T = inv((1,.\3,4))
matrix T = inv((1,2,3))
* corr().
matrix V = (4,2\2,9)
matrix R = corr(V)
mshow R
matrix R = corr((4,2\2,0))
* diag() and vecdiag().
matrix D = diag((1,2,3))
matrix list D
matrix D = diag((7\8))
mshow D
matrix S1 = (5)
matrix D = diag(S1)
matrix list D
matrix D = diag((1,2\3,4))
matrix v = vecdiag(G)
mshow v
matrix v = vecdiag((1,2,3))
* cholesky().
matrix L = cholesky((4,2\2,2))
mshow L
matrix L = cholesky((4,2\2,1))
matrix L = cholesky((1,2\3,4))
matrix L = cholesky((4,.\.,1))
* sweep() exchanges the names at the pivot; twice gives the matrix back.
matrix W = sweep(G,1)
mshow W
matrix W = sweep(sweep(G,1),1)
mshow W
matrix W = sweep(G,0)
matrix W = sweep(G,3)
matrix W = sweep((0,1\1,0),1)
* vec() and hadamard().
matrix Z = vec(G)
mshow Z
matrix H = hadamard(G, G)
mshow H
matrix H = hadamard(G, (1,2,3))
* get() needs estimation results.
matrix B = get(_b)
* Subscripts.
matrix M = (1,2,3\4,5,6\7,8,10)
matrix rownames M = eq1:a eq1:b eq2:c
matrix colnames M = x y z
matrix B = M[2...,1..2]
mshow B
matrix B = M["b","y".."z"]
mshow B
matrix B = M["eq1:", "x"]
mshow B
matrix B = M["eq1:".."c", 3]
matrix B = M[3..2, 1]
matrix B = M[1..4, 1]
matrix B = M[.., 1]
matrix B = M["nosuch", 1]
display M[2,3] " " M[4,1] " " M["c","z"]
* matuniform() fills its cells row by row from the stream runiform() reads,
* across the generators' refills, under both generators.
foreach g in mt64 kiss32 {
    set rng `g'
    set seed 5
    matrix U = matuniform(8,100)
    set seed 5
    local differ 0
    forvalues i = 1/8 {
        forvalues j = 1/100 {
            if el(U,`i',`j') != runiform() {
                local ++differ
            }
        }
    }
    display "`g': `differ' cells differ; " %21x el(U,1,1) " " %21x el(U,4,13) " " %21x el(U,8,100)
}
set rng default
