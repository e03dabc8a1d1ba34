* dimensions: rows, cols and length of an empty matrix and of a function
trelm: x = J(0,5,.)
trelm: rows(x), cols(x), length(x)
trelm: length(J(3,4,0))
trelm: rows(2, 3)
* rows() of a function fails; a failing built-in leaves its variable as it was
trelm
real scalar two() return(2)
p = &two()
rows(*p)
y = (1,2,3)
rows(*p) + cols(y)
y
end
* element types and organisations as names
trelm: eltype(1), eltype(1i), eltype("a"), eltype(&x)
trelm: orgtype(J(1,0,.)), orgtype(J(0,1,.)), orgtype(J(0,0,.)), orgtype(5)
trelm: orgtype(J(2,2,0))
trelm
real rowvector rv() return((1,2))
q = &rv()
eltype(*q), orgtype(*q)
end
* sizeof counts the data and the bytes of every string
trelm: sizeof(J(2,3,0)), sizeof(J(2,3,1i)), sizeof(("ab","cde"))
* element-type tests never fail
trelm: isreal(1), isreal("a"), isstring("a"), iscomplex(1i), ispointer(&x)
trelm: isreal(*p)
* real values in a complex matrix: imaginary parts 0 or missing
trelm: isrealvalues(1), isrealvalues((1+0i, 2)), isrealvalues((1, 1i))
trelm: isrealvalues("a")
* temporaries and link counts
trelm: isfleeting(J(2,2,0))
trelm
real rowvector counts()
{
    real scalar v
    pointer scalar p
    v = 3
    r = sys_linkcount(v), isfleeting(v)
    p = &v
    r = r, sys_linkcount(v), isfleeting(v)
    p = NULL
    sys_decrlinkcount(v)
    r = r, sys_linkcount(v)
    sys_incrlinkcount(v)
    return((r, sys_linkcount(v)))
}
counts()
end
* the program's constants
trelm: byteorder(), favorspeed()
trelm: mindouble()
trelm: maxdouble()
trelm: smallestdouble()
trelm: maxdouble() < ., -mindouble() > maxdouble()
trelm: mindouble() / 2 == -8.988465674311579e307, maxdouble() == 8.988465674311579e307, smallestdouble() == 2.2250738585072014e-308
* args() counts the arguments actually passed
trelm
real scalar nargs(a, |b, c) return(args())
nargs(1), nargs(1, 2), nargs(1, 2, 3)
end
trelm: args()
* args() leaves out the instance a member function receives, not a static's
trelm
class Counted {
real scalar f()
static real scalar s()
}
real scalar Counted::f(a, |b) return(args())
real scalar Counted::s(a, |b) return(args())
class Derived extends Counted {
real scalar g()
}
real scalar Derived::g(a) return(args())
o = Counted()
o.f(1), o.f(1, 2), Counted::s(1), Counted::s(1, 2)
d = Derived()
d.f(1, 2), d.g(1)
end
