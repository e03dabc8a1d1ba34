* Products of scalars: missing operands and overflow give "."
trelm: 2 * 3
trelm: . * 0
trelm: 1e300 * 1e300
* Scaling by a scalar, from either side
trelm: 2 * (1,2\3,4)
trelm: (1,.\3,4) * 2
trelm: . * (1,2\3,4)
trelm: A = (1,2\3,4)
trelm: B = 10 * A
trelm: A
trelm: B
* The matrix product
trelm: (1,2)*(3\4)
trelm: (1,.)*(3\4)
trelm: (1,0)*(.\4)
trelm: (1,2,3\4,5,6) * (1,0\0,1\1,1)
trelm: (1,2\.,4) * (1,0\0,1)
trelm: (1,2\3,4) * (1,.\0,1)
trelm: (1,2)*(1,2)
trelm: (1,2,3\4,5,6) * (1,2,3\4,5,6)
* Empty operands
trelm: Z = J(3,0,.) * J(0,4,.)
trelm: Z
trelm: rows(J(0,3,.) * J(3,2,.)), cols(J(0,3,.) * J(3,2,.))
* Complex products
trelm: (1+2i) * (3-1i)
trelm: 2 * (1+1i, 2)
trelm: (1+1i) * (1,2\3,4)
trelm: (1,1i) * (1i\1)
trelm: (1i,2\3,4) * (1,2\1i,1)
trelm: (1+1i,2\.,4) * (1,0\0,1i)
trelm: . * (1i, 2)
* String repetition
trelm: "ab"*3
trelm: 3*"ab"
trelm: "ab"*2.9
trelm: "ab"*0
trelm: "ab"*-1
trelm: "ab"*.
trelm: "x"*5
trelm: ("a","bc"\"","d")*2
trelm: "ab"*(1,2)
trelm: s = "ab"
trelm: z = 1i
trelm: p = &z
trelm: s*s
trelm: s*z
trelm: z*s
trelm: p*2
trelm: (1,2)*p
trelm: "ab"*1073741824
