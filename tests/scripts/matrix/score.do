* a coefficient vector turned into a variable: b = (2,3) on x _cons scores 2x+3
input x a
1 1
2 2
3 3
. 2
end
matrix b = (2,3)
matrix colnames b = x _cons
matrix score s = b
list s
matrix score s2 = b, missval(0)
list s2
* outside the condition: missing in a new variable, kept under replace
matrix score s3 = b if x > 1
list s3
matrix score s3 = b if x < 2, replace
list s3
matrix score double s3 = b, replace
* only a numeric type is a type here: a string one, str# or strL, is not
matrix score str5 s8 = b
matrix score strL s8 = b
* a one-equation stripe has no second equation
matrix score s4 = b, equation(#2)
* a missing coefficient makes the whole variable missing
matrix c = (2, .)
matrix colnames c = x _cons
matrix score s5 = c
list s5
* a factor-variable column: 10*(a==2) + x + 100
matrix f = (10, 1, 100)
matrix colnames f = 2.a x _cons
matrix score s6 = f
list s6
* a variable that does not exist: refused, or skipped with forcezero
matrix z = (1, 5)
matrix colnames z = nosuch _cons
matrix score s7 = z
matrix score s7 = z, forcezero
list s7
describe s s2 s6
