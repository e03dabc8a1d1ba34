* time-series operators come back in canonical order, error terms as e.
matrix A = (1,2,3)
matrix colnames A = D.L2.x e.y z
local c : colnames A
display "`c'"
* one interaction record, one cell, whatever the order of its members
matrix colnames A = 1.a#2.b 2.b#1.a x
local c : colnames A
display "`c'"
* products put factors first; latent levels run from the outermost in
matrix colnames A = x*1.a M1[class<school] w
local c : colnames A
display "`c'"
* a product may repeat a factor, an interaction may not
matrix colnames A = 1.a*1.a x y
local c : colnames A
display "`c'"
matrix colnames A = 1.a#1.a x y
* bad elements leave the names as they were
matrix colnames A = x@1.a y z
matrix colnames A = 1.a|x y z
matrix colnames A = M1[school>class<x] y z
matrix colnames A = M1[school y z
matrix colnames A = M1[a>b>c>d>e>f>g>h>i] y z
matrix colnames A = L.M1[school] y z
matrix colnames A = 1b.x 2b.x 3.x
matrix colnames A = x*1.a#2.b y z
local c : colnames A
display "`c'"
* base marks, omitted levels, and bn on the first level of a factor
* without a base
matrix colnames A = 1b.x 2.x 3o.x
local c : colnames A
display "`c'"
matrix colnames A = 1.g 2.g 3.g
local c : colnames A
display "`c'"
* contrasts: r needs two different levels, ar a level above, a one below
matrix colnames A = r2vs2.g y z
matrix colnames A = a2vs1.g y z
matrix colnames A = ar2vs1.g r1vs3.g q2.g
local c : colnames A
display "`c'"
matrix colnames A = 2.D.g y z
* levels run to 2^31 - 1: a larger one is refused as any bad level
matrix L = (1,2,3)
matrix colnames L = 2147483647.a 2147483648.a z
matrix colnames L = 2147483647.a i(2147483648).b z
matrix colnames L = 2147483647.a i(2147483647).b r2vs(2147483647).g
local c : colnames L
display "`c'"
* full names are written so that they read back whole: a name with a
* colon and no equation, an equation with a colon or a leading /, products
* whose factors are joined by @
matrix W = (1,2,3)
matrix colnames W = :a:b x*1.a@2.b M1[s]*1.a@2.b
local c : colfullnames W
display `"`c'"'
matrix V = (1,2,3)
matrix colnames V = `c'
local d : colfullnames V
display `"`d'"'
matrix colnames W = "e:q":x "/s":y z
local c : colfullnames W
display `"`c'"'
matrix colnames V = `c'
local d : colfullnames V
display `"`d'"'
* differences add up to no more than 20, which D20 allows at once
matrix colnames W = DDDDDDDDDDDDDDDDDDDD.y L.D19.y z
local c : colnames W
display "`c'"
matrix colnames W = DDDDDDDDDDDDDDDDDDDDD.y y z
matrix colnames W = D20.D.y y z
* equation names in parameter form are canonical: cov of a variable with
* itself is its variance
matrix coleq A = cov(x,x) cov(x,y) corr(x,y)
local c : coleq A
display "`c'"
local c : colfullnames A
display "`c'"
matrix roweq A = sd(1.a)
matrix rownames A = 2.a#c.u
local r : rowfullnames A
display "`r'"
matrix list A
* a level may be named by its value label
clear
set obs 3
generate g = _n
label define gl 1 "one" 2 "two"
label values g gl
generate h = 1
matrix B = (1,2)
matrix colnames B = i("two").g 1.h
local c : colnames B
display "`c'"
matrix colnames B = i("three").g 1.h
matrix colnames B = i("one").h 1.h
matrix colnames B = i("one").nosuch 1.h
* joins, transposes, subscripts and Kronecker products keep the elements
matrix K = (1,2\3,4)
matrix colnames K = 1b.a#1b.b 2.a#1.b
matrix rownames K = y:e.M1[s>c] z:2.g
matrix L = K'
local r : rownames L
display "`r'"
matrix M = K, K
local c : colnames M
display "`c'"
matrix N = K[1..2, "2.a#1.b"]
local c : colnames N
display "`c'"
matrix P = K#K
local c : colfullnames P
display "`c'"
* /eq is the constant of equation eq; a quoted equation may hold blanks
matrix Q = (1,2,3)
matrix colnames Q = /sigma "q r":x D.L.y
local c : colfullnames Q
display `"`c'"'
