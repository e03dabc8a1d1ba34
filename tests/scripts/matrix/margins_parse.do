* _margins_parse(): at rows, cell labels and comparisons of a margins
* specification read against the coefficient stripe
set obs 6
gen a = mod(_n,3)+1
gen b = 1 + (_n>3)
gen x = _n
trelm: rc = _margins_parse("i.a",0,0,C=.,A=.,L=.,CL=.,B=.); rc
matrix b = (1,2,3,4,5)
matrix colnames b = 1b.a 2.a 3.a x _cons
ereturn post b
* failures come back as the result, after their message
trelm: rc = _margins_parse(", atequations",0,0,C=.,A=.,L=.,CL=.,B=.); rc
di "`s(margins)'"
trelm: rc = _margins_parse("x",0,0,C=.,A=.,L=.,CL=.,B=.); rc
trelm: rc = _margins_parse("i.a#c.x",0,0,C=.,A=.,L=.,CL=.,B=.); rc
trelm: rc = _margins_parse("i.b",0,0,C=.,A=.,L=.,CL=.,B=.); rc
trelm: rc = _margins_parse("i(4).a",0,0,C=.,A=.,L=.,CL=.,B=.); rc
trelm: rc = _margins_parse("i(2).a",0,0,C=.,A=.,L=.,CL=.,B=.); rc
trelm: rc = _margins_parse("i.a, atequations equation(#1)",0,0,C=.,A=.,L=.,CL=.,B=.); rc
trelm: rc = _margins_parse("i.a, equation(y9)",0,0,C=.,A=.,L=.,CL=.,B=.); rc
trelm: rc = _margins_parse("i.a, bogus",0,0,C=.,A=.,L=.,CL=.,B=.); rc
trelm: rc = _margins_parse(1,0,0,C=.,A=.,L=.,CL=.,B=.)
trelm: rc = _margins_parse(("i.a","i.a"),0,0,C=.,A=.,L=.,CL=.,B=.)
trelm: rc = _margins_parse("i.a","0",0,C=.,A=.,L=.,CL=.,B=.)
* no cell frequencies: asobserved falls back to balanced; one equation
* without names spans the whole stripe; all pairs of the levels
trelm: rc = _margins_parse("i.a, asobserved",0,0,C=.,A=.,L=.,CL=.,B=.); rc; A; L; *C[1]; CL; B
di "`s(margins)'"
* dunnett: each level against the base
trelm: rc = _margins_parse("i.a, dunnett",0,0,C=.,A=.,L=.,CL=.,B=.); rc; *C[1]; CL
* a level list keeps only its levels
trelm: rc = _margins_parse("i(2 3).a, eq(#1)",0,0,C=.,A=.,L=.,CL=.,B=.); rc; A; L; *C[1]; CL
* the other factor averaged as balanced, as observed (the cell 1#2 is
* empty), or over the non-empty cells only
drop _all
set obs 6
gen a = 1 + (_n > 2)
gen b = 1 + (_n > 4)
matrix b = (1,2,3,4,5,6,7,8,9)
matrix colnames b = 1b.a 2.a 1b.b 2.b 1b.a#1b.b 1b.a#2.b 2.a#1b.b 2.a#2.b _cons
ereturn post b
trelm: rc = _margins_parse("i.a",0,0,C=.,A=.,L=.,CL=.,B=.); rc; A; B
_ms_build_info e(b)
trelm: rc = _margins_parse("i.a, asobserved",0,0,C=.,A=.,L=.,CL=.,B=.); rc; A; B
di "`s(margins)'"
trelm: rc = _margins_parse("i.a, reweight",0,0,C=.,A=.,L=.,CL=.,B=.); rc; A
* with the switch only the margin's own columns
trelm: rc = _margins_parse("i.a",0,1,C=.,A=.,L=.,CL=.,B=.); rc; A
* an interaction over two equations: the second block's columns outside
* its equation are 0; one comparison matrix per term and equation
matrix b = (1,2,3,4,5,6,7,8,9,10,11,12)
matrix colnames b = y1:1b.a y1:2.a y1:1b.b y1:2.b y1:1b.a#1b.b y1:1b.a#2.b y1:2.a#1b.b y1:2.a#2.b y1:_cons y2:1b.a y2:2.a y2:_cons
ereturn post b
trelm: rc = _margins_parse("i.a#i.b, atequations",0,0,C=.,A=.,L=.,CL=.,B=.); rc; A; L; rows(C); *C[2]; CL
trelm: rc = _margins_parse("i.a#i.b i.a, eq(y1) dunnett",0,0,C=.,A=.,L=.,CL=.,B=.); rc; rows(A); *C[1]; CL
trelm: rc = _margins_parse("i.a, eq(y2)",0,0,C=.,A=.,L=.,CL=.,B=.); rc; A; L
* more pairs than matsize
drop _all
set obs 16
gen a = _n
matrix b = J(1,16,1)
matrix colnames b = 1b.a 2.a 3.a 4.a 5.a 6.a 7.a 8.a 9.a 10.a 11.a 12.a 13.a 14.a 15.a 16.a
ereturn post b
trelm: rc = _margins_parse("i.a",0,0,C=.,A=.,L=.,CL=.,B=.); rc
trelm: rc = _margins_parse("i.a, dunnett",0,0,C=.,A=.,L=.,CL=.,B=.); rc; rows(*C[1])
* names are read against the coefficients: g is no dataset variable, the
* dataset's a is no coefficient
matrix b = (1,2,3)
matrix colnames b = 1b.g 2.g _cons
ereturn post b
trelm: rc = _margins_parse("i.g",0,0,C=.,A=.,L=.,CL=.,B=.); rc; A; L
trelm: rc = _margins_parse("i.a",0,0,C=.,A=.,L=.,CL=.,B=.); rc
* the equations as a pseudo-factor: each cell covers its equation's
* columns alone, and the labels carry no equation name
matrix b = (1,2,3,4,5,6)
matrix colnames b = y1:1b.g y1:2.g y1:_cons y2:1b.g y2:2.g y2:_cons
ereturn post b
trelm: rc = _margins_parse("_eqns#g",1,0,C=.,A=.,L=.,CL=.,B=.); rc; A; L
trelm: rc = _margins_parse("i._eqns",1,0,C=.,A=.,L=.,CL=.,B=.); rc; A; L; *C[1]; CL
trelm: rc = _margins_parse("i(1 3)._eqns",1,0,C=.,A=.,L=.,CL=.,B=.); rc
trelm: rc = _margins_parse("_eqns#g, atequations",1,0,C=.,A=.,L=.,CL=.,B=.); rc
trelm: rc = _margins_parse("_eqns#g",0,0,C=.,A=.,L=.,CL=.,B=.); rc
