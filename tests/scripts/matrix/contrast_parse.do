set obs 3
gen a = _n
gen b = mod(_n,2)+1
matrix b = (1,2,3,4)
matrix colnames b = 1b.a 2.a 3.a _cons
matrix V = I(4)
matrix colnames V = 1b.a 2.a 3.a _cons
matrix rownames V = 1b.a 2.a 3.a _cons
ereturn post b V
trelm: rc = _contrast_parse("r.a",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.)
trelm: rc, F
trelm: *C[1]
trelm: rc = _contrast_parse("a.a",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); *C[1]; N
* a plain factor is no contrast specification; continuous terms are refused
trelm: rc = _contrast_parse("i.a",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc, F
trelm: rc = _contrast_parse("a",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc
trelm: rc = _contrast_parse("r.b",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc
trelm: rc = _contrast_parse("",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc
trelm: rc = _contrast_parse(("a"\"b"),0,0,0,C=.,G=.,T=.,M=.,N=.,F=.)
trelm: rc = _contrast_parse("r.a, asobserved",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc
di "`s(margins)'"
* an interaction: the Kronecker product of its members' contrasts
matrix b = (1,2,3,4,5,6,7)
matrix colnames b = 1b.a#1b.b 1b.a#2.b 2.a#1b.b 2.a#2.b 3.a#1b.b 3.a#2.b _cons
matrix V = I(7)
matrix colnames V = 1b.a#1b.b 1b.a#2.b 2.a#1b.b 2.a#2.b 3.a#1b.b 3.a#2.b _cons
matrix rownames V = 1b.a#1b.b 1b.a#2.b 2.a#1b.b 2.a#2.b 3.a#1b.b 3.a#2.b _cons
ereturn post b V
trelm: rc = _contrast_parse("r.a#r.b",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc; *C[1]; N; rows(M)
trelm: rc = _contrast_parse("r.a@b",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc; *C[1]; *G[1]; N
trelm: M[1,]
* two equations with atequations double every output
matrix b = (1,2,3,4,5,6)
matrix colnames b = y1:1b.a y1:2.a y1:3.a y2:1b.a y2:2.a y2:3.a
matrix V = I(6)
matrix colnames V = y1:1b.a y1:2.a y1:3.a y2:1b.a y2:2.a y2:3.a
matrix rownames V = y1:1b.a y1:2.a y1:3.a y2:1b.a y2:2.a y2:3.a
ereturn post b V
trelm: rc = _contrast_parse("r.a, atequations",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc; rows(C); N; M
trelm: rc = _contrast_parse("r.a, equation(y2)",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc; M
* terms joined by '/': the term groups, and no level lists after '/'
matrix b = (1,2,3,4,5,6)
matrix colnames b = 1b.a 2.a 1b.b 2.b 3.b _cons
matrix V = I(6)
matrix colnames V = 1b.a 2.a 1b.b 2.b 3.b _cons
matrix rownames V = 1b.a 2.a 1b.b 2.b 3.b _cons
ereturn post b V
trelm: rc = _contrast_parse("r.a / r.b",0,1,0,C=.,G=.,T=.,M=.,N=.,F=.); rc; T
trelm: rc = _contrast_parse("r.a / i(1 2).b",0,1,0,C=.,G=.,T=.,M=.,N=.,F=.); rc
trelm: rc = _contrast_parse("r.a / r.b",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc
trelm: rc = _contrast_parse("r.a r.b",0,1,0,C=.,G=.,T=.,M=.,N=.,F=.); rc; T; N
ereturn clear
trelm: rc = _contrast_parse("r.a",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc
* indicator margins: only the margin's own level or cell, nothing averaged
matrix b = (1,2,3,4,5,6,7,8,9)
matrix colnames b = 1b.a 2.a 1b.a#1b.b 1b.a#2.b 2.a#1b.b 2.a#2.b x 1b.b _cons
ereturn post b
trelm: rc = _contrast_parse("r.a",0,0,1,C=.,G=.,T=.,M=.,N=.,F=.); rc; M
trelm: rc = _contrast_parse("r.a#b",0,0,1,C=.,G=.,T=.,M=.,N=.,F=.); rc; M
trelm: rc = _contrast_parse("r.a",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc; M
* reweighted margins (reweight, or nesting with '|'): with the cell 2#3
* missing, a's second margin averages b over its levels 1 and 2 only
matrix b = (1,2,3,4,5,6,7,8,9,10,11)
matrix colnames b = 1b.a 2.a 1b.b 2.b 3.b 1b.a#1b.b 1b.a#2.b 1b.a#3.b 2.a#1b.b 2.a#2.b _cons
ereturn post b
trelm: rc = _contrast_parse("r.a, reweight",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc; M
trelm: rc = _contrast_parse("r.b|a",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc; M
* reweighted and observed: the shares of the observed cells of a#b
drop _all
set obs 6
gen a = 1 + (_n > 4)
gen b = 1 + (_n == 2 | _n == 3 | _n == 6) + 2 * (_n == 4)
matrix b = (1,2,3,4,5,6,7,8,9,10,11)
matrix colnames b = 1b.a 2.a 1b.b 2.b 3.b 1b.a#1b.b 1b.a#2.b 1b.a#3.b 2.a#1b.b 2.a#2.b _cons
ereturn post b
_ms_build_info e(b)
trelm: rc = _contrast_parse("r.a, reweight asobserved",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc; M
matrix b = (1,2,3,4,5)
matrix colnames b = 1b.a 2.a 1b.b 2.b 3.b
ereturn post b
_ms_build_info e(b)
trelm: rc = _contrast_parse("r.a, reweight asobserved",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc
* nesting with '|': within a = 2 the missing cell 3.b#2.a leaves level 3 of
* b out, so its comparison there is an empty row
matrix b = (1,2,3,4,5,6,7,8,9,10,11)
matrix colnames b = 1b.a 2.a 1b.b 2.b 3.b 1b.a#1b.b 1b.a#2.b 1b.a#3.b 2.a#1b.b 2.a#2.b _cons
ereturn post b
trelm: rc = _contrast_parse("r.b|a",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc; *C[1]; N
trelm: rc = _contrast_parse("ar.b|a",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc; *C[1]
* user-defined vectors over an interaction's cells: one unit of rows
drop _all
set obs 4
gen a = 1 + (_n > 2)
gen b = 1 + mod(_n, 2)
matrix b = (1,2,3,4,5,6,7,8,9)
matrix colnames b = 1b.a 2.a 1b.b 2.b 1b.a#1b.b 1b.a#2.b 2.a#1b.b 2.a#2.b _cons
ereturn post b
trelm: rc = _contrast_parse("{a#b 1 0 0 -1} {a#b 0 1 -1}",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc; *C[1]; *G[1]; N; F
trelm: rc = _contrast_parse("{a#b 1 0 0 -1 0}",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc
trelm: rc = _contrast_parse("{a#b 1 -1} {a#b 1 0 -1} {a#b 1 0 0 -1} {a#b 0 1 -1} {a#b 0 0 1 -1}",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc
* names are read against the coefficients: g is no dataset variable, the
* dataset's z is no coefficient, and abbreviations expand among the names
drop _all
set obs 3
gen z = _n
matrix b = (1,2,3,4,5)
matrix colnames b = 1b.group 2.group 3.group x _cons
ereturn post b
trelm: rc = _contrast_parse("r.group",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc; *C[1]; N; M
trelm: rc = _contrast_parse("ar.gro",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc; N
trelm: rc = _contrast_parse("r.z",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc
trelm: rc = _contrast_parse("r.group#c.x",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc
* the equations as a pseudo-factor, named only when the second argument
* allows it, and refused with atequations and with '/'
matrix b = (1,2,3,4,5,6)
matrix colnames b = y1:1b.g y1:2.g y1:_cons y2:1b.g y2:2.g y2:_cons
ereturn post b
trelm: rc = _contrast_parse("r._eqns",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc
trelm: rc = _contrast_parse("r._eqns",1,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc; *C[1]; N; M
trelm: rc = _contrast_parse("r._eqns#r.g",1,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc; *C[1]; N; M
trelm: rc = _contrast_parse("r._eqns, atequations",1,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc
trelm: rc = _contrast_parse("r.g / r._eqns",1,1,0,C=.,G=.,T=.,M=.,N=.,F=.); rc
* an operator group's contrast operator holds for each member without one
matrix b = (1,2,3,4,5,6,7)
matrix colnames b = 1b.g1 2.g1 1b.g2 2.g2 3.g2 x _cons
ereturn post b
trelm: rc = _contrast_parse("r.(g1 ar.g2)",0,0,0,C=.,G=.,T=.,M=.,N=.,F=.); rc; F; N
