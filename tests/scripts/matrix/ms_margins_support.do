* the derivative of the linear predictor with respect to x
matrix b = (2,3,5)
matrix colnames b = x c.x#c.x z
_ms_dzb_dx x, matrix(b)
matrix list r(b)
matrix b = (2,3,5,7)
matrix colnames b = x 1.a#c.x 2.a#c.x z
_ms_dzb_dx x, matrix(b)
matrix list r(b)
_ms_dzb_dx x
_ms_dzb_dx x z, matrix(b)
_ms_dzb_dx x, matrix(nosuch)
* dialog lists of the estimation stripe
_ms_dlg_list_test
di r(k)
matrix b = (1,2,3,4,5,6,7)
matrix colnames b = 1b.a 2.a 1b.b 2.b 1b.c 2.c L.x
matrix V = I(7)
matrix colnames V = 1b.a 2.a 1b.b 2.b 1b.c 2.c L.x
matrix rownames V = 1b.a 2.a 1b.b 2.b 1b.c 2.c L.x
ereturn post b V
_ms_dlg_list_test
return list
_ms_dlg_list_test, clist
di "`r(1)'" " " r(k)
_ms_dlg_list_test, atlist
di r(k) " `r(7)'"
_ms_dlg_list_test, flist clist
