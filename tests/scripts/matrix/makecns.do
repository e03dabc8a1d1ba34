* automatic rows for omitted coefficients
matrix b = (1,0,2)
matrix colnames b = x o.y z
matrix V = I(3)
matrix colnames V = x o.y z
matrix rownames V = x o.y z
ereturn post b V
_makecns
return list
matrix C = e(Cns)
matrix list C
di e(k_autoCns)
* numbered constraints after the automatic rows; undefined numbers are skipped
constraint define 1 x = z
constraint define 2 nosuchvar = 1
_makecns 1 2 7
return list
matrix C = e(Cns)
matrix list C
* a matrix, and a matrix mixed with numbers
matrix W = (1,1,0,3)
_makecns W
return list
matrix C = e(Cns)
matrix list C
_makecns W 1
_makecns W, nocnsnotes
matrix W3 = (1,1,0)
_makecns W3
return list
* nullok only with a report
_makecns, nullok
ereturn clear
_makecns, nullok r
return list
_makecns
* two omitted coefficients give two automatic rows
matrix b = (1,0,0,2)
matrix colnames b = x o.y o.w z
matrix V = I(4)
matrix colnames V = x o.y o.w z
matrix rownames V = x o.y o.w z
ereturn post b V
_makecns
matrix C = e(Cns)
matrix list C
