* the first built-ins: abs, rows, cols, J, exit, callersversion, opcount
trelm: abs((-1, .a, 2))
trelm: abs(3-4i)
trelm: abs("a")
trelm: rows(J(3,4,0))
trelm: cols(J(3,4,0))
trelm: J(2,3,"a")
trelm: J(1,2,1+2i)
trelm: J(2.9,0.5,7)
trelm: J(-1,2,3)
trelm: J((1,2),2,3)
trelm: callersversion()
trelm: opcount()
trelm: exit(459)
trelm: exit()
trelm: exit(0.7)
trelm: exit(-1)
trelm: exit(.)
trelm: rows(1,2)
* calls of user functions: by reference, recursion, missing callees
trelm
real scalar fact(n) return(n <= 1 ? 1 : n + fact(n - 1))
fact(4)
void setfirst(x, y) x = y
b = 1
setfirst(b, 7)
b
void callsg()
{
if (0) g()
}
callsg()
end
