* matrix list names e(Cns) from version 11 on, also when a program of that
* version lists it; before version 11 it is no name.
matrix b = (1, 2)
matrix colnames b = x _cons
matrix V = I(2)
matrix colnames V = x _cons
matrix rownames V = x _cons
matrix C = (1, 0, 1)
ereturn post b V C
matrix list e(Cns)
version 10: matrix list e(Cns)
program define list12
	version 12
	matrix list e(Cns)
end
list12
program define list10
	version 10
	matrix list e(Cns)
end
list10
