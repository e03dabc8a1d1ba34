* Columns found by their factor-variable names: a level with or without its
* base mark, an omitted term only through o., equations by name.
matrix A = (1,2,3)
matrix colnames A = 1b.x 2.x 3.x
matrix B = A[1,"2.x".."3.x"]
matrix list B
matrix B = A[1,"1.x"]
matrix list B
matrix B = A[1,"2b.x"]
display colnumb(A,"3.x")
display colnumb(A,"3b.x")
matrix C = (1,2,3,4)
matrix colnames C = a:x a:o.y b:z b:w
display colnumb(C,"b:")
display colnumb(C,"w")
display colnumb(C,"o.y") "  " colnumb(C,"y") "  " colnumb(C,"o.x")
matrix D = C[1,"b:"]
matrix list D
