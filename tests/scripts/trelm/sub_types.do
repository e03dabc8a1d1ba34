* Complex matrices: both parts are read and written
trelm: z = (1+2i, 3-1i \ 5, 7i)
trelm: z[2,2]
trelm: z[.,2]
trelm: z[(2,1),1]
trelm: z[1,2] = 4; z[1,2]
trelm: z[1,1] = .; z[1,1]
trelm: z[2,.] = (1i, 2i); z
trelm: z[2,1] = "a"
trelm: z[3,1]
* String matrices
trelm: s = ("a","bb","ccc")
trelm: s[2]
trelm: s[(3,1)]
trelm: s[1,.]
trelm: s[2] = "zz"; s
trelm: s[(1,3)] = ("x","y"); s
trelm: s[1] = 1
trelm: s[(1,2)] = (1,2)
trelm: s[4]
* Real cells refuse other types
trelm: x = (1,2\3,4)
trelm: x[1,1] = "a"
trelm: x[1,1] = 1i
trelm: x[.,1] = ("a"\"b")
trelm: x
* Pointer matrices share what they point to
trelm: a = 1; b = 2
trelm: p = (&a, &b)
trelm: *p[2]
trelm: q = p[(2,1)]
trelm: *q[1]
trelm: a = 5; *q[2]
trelm: p[1] = &b; *p[1]
trelm: *p[1,1]
trelm: p[1] = 3
trelm: p[3]
trelm: p[1,2] = "a"
