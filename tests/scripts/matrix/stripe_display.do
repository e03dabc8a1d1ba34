matrix m = (1,2,3)
matrix colnames m = x y z
_ms_element_info, element(0) matrix(m)
_ms_element_info, matrix(m)
_ms_element_info, element(4) matrix(m)
_ms_element_info, element(-1) matrix(m)
_ms_element_info, element(2) matrix(m)
return list
_ms_element_info, element(2) matrix(m) row
_ms_element_info, element(1) matrix(m) sem gsem
matrix k = (1,2,3,4)
matrix colnames k = x 1b.a 2.a _cons
_ms_element_info, element(3) matrix(k)
return list
_ms_display, element(3) matrix(k)
di
di r(output)
_ms_display, element(4) matrix(k) noconstant
di r(output)
* without level information a base level or base cell is a base, never empty
_ms_display, element(2) matrix(k) baselevels
di
di "`r(note)'"
matrix ki = (1,2)
matrix colnames ki = 1b.a#1b.c 2.a#1b.c
_ms_display, element(1) matrix(ki) baselevels
di
di "`r(note)'"
matrix q = (1,2,3)
matrix colnames q = e1:x e1:y e2:z
_ms_element_info, element(2) matrix(q) equation(e1)
di "`r(term)'"
_ms_element_info, element(2) matrix(q) equation(e2)
_ms_eq_display, equation(2) matrix(q)
di
return list
_ms_eq_display, equation(3) matrix(q)
_ms_eq_display, equation(1) matrix(m)
_msdebug q x
matrix M = (1,2,3\4,5,6)
_post_fvinfo M
_post_fvinfo nosuch
_post_fvinfo
matrix S = (2,1\1,2)
_post_fvinfo S
* parameter equations: right-aligned with aux, wrapped when too wide
matrix p = (1,2,3)
matrix colnames p = var(e.y):_cons cov(e.y,e.x):_cons var(1.a):_cons
_ms_eq_display, equation(1) matrix(p)
di
_ms_eq_display, equation(1) matrix(p) aux
di
di "`r(eq1)'"
_ms_eq_display, equation(2) matrix(p) aux
di
_ms_eq_display, equation(3) matrix(p)
di
matrix p2 = (1)
matrix colnames p2 = cov(e.a_rather_long_name,e.another_long_one):_cons
_ms_eq_display, equation(1) matrix(p2)
di
return list
* an equation named like a factor level is left-aligned, never behind "/"
matrix lv = (1,2)
matrix colnames lv = 2.a:_cons sigma:_cons
_ms_eq_display, equation(1) matrix(lv) aux
di "|"
di "`r(eq1)'"
_ms_eq_display, equation(2) matrix(lv) aux
di "|"
di "`r(eq1)'"
