* I(): identity matrices, square or m x n
trelm: rows(I(2.9))
trelm: I(2.9)
trelm: I(2, 3)
trelm: rows(I(0)), cols(I(0))
trelm: I(-1)
trelm: I(.)
trelm: I((1,2))
trelm: I("a", 2)
trelm: I(2, -1)
* J(): a scalar everywhere, or blocks of a matrix
trelm: J(2, 3, "a")
trelm: J(2, 2, (1, 2))
trelm: cols(J(2,2,(1,2)))
trelm: J(2, 1, (1, 2 \ 3, 4))
trelm: J(2, 2, ("a" \ "b"))
trelm: x = J(0, 3, 5); rows(x), cols(x)
trelm: y = J(3, 0, (1,2)); rows(y), cols(y)
trelm: orgtype(J(1,0,.))
trelm: J(2, 2, J(0, 0, 1))
trelm: J(-1, ., 1)
trelm: J(1, 1073741824, (1, 2))
trelm: J(2147483620, 2, (1 \ 2))
* J() of a pointer shares the target and counts each copy
trelm
real scalar ptrcount()
{
    real scalar v
    pointer matrix P
    v = 5
    P = J(2, 2, &v)
    return(sys_linkcount(v))
}
ptrcount()
end
trelm: v = 5
trelm: P = J(100000, 21475, &v)
trelm: P = J(30, 1, &v)
trelm: J(1, 2147483620, &v)
trelm: v
trelm: Q = J(2, 2, NULL); rows(Q), cols(Q)
* J2(): the value first
trelm: J2(5, 2, 2)
trelm: J2("b", 1, 2)
trelm: J2((1,2), 1, 1)
trelm: x = 1
trelm: J2(&x, 1, 1)
* diagonal()
trelm: diagonal((1, 2, 3 \ 4, 5, 6))
trelm: d = diagonal(J(0, 4, 1)); rows(d), cols(d)
trelm: diagonal((1+2i, 3 \ 4, 5-1i))
trelm: diagonal("a")
* rowshape() and colshape() keep the row-major order
trelm: rowshape((1, 2, 3 \ 4, 5, 6), 3)
trelm: colshape((1, 2, 3 \ 4, 5, 6), 3)
trelm: rowshape((1, 2, 3 \ 4, 5, 6), 4)
trelm: c = colshape(J(0, 3, .), 0); rows(c), cols(c)
trelm: rowshape(J(2,2,1),0)
trelm: rowshape(J(2, 2, 1), .)
trelm: a = (1, 2 \ 3, 4)
trelm: rowshape(a, 1)
trelm: a
trelm: colshape(("a", "b", "c", "d"), 2)
trelm: rowshape((1i, 2, 3, 4), 2)
* missingof() gives the missing value of a type
trelm: missingof(3), missingof(2i)
trelm: s = missingof(("a", "b")); eltype(s), orgtype(s)
trelm: s == ""
trelm: p = missingof(&x); p == NULL
* _fillmissing() resets a variable in place
trelm: f = (1, 2 \ 3, 4)
trelm: _fillmissing(f)
trelm: f
trelm: t = ("a", "b")
trelm: _fillmissing(t)
trelm: t == ("", "")
* swap() exchanges two variables' contents
trelm: a = (1, 2 \ 3, 4); b = "text"
trelm: swap(a, b)
trelm: a
trelm: b
