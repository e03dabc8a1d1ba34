* Arithmetic on real scalars: missing operands and overflow give "."
trelm: 1 + .
trelm: .a + 1
trelm: 1e308 + 1e308
trelm: 8e307 + 8e307
trelm: x = 1e400; x == ., x
trelm: -1e400, 1e-400
trelm: 1e308*10 == ., -1e308*10 == ., 1/1e-320 == ., 10^400 == ., -1e308 - 1e308 == .
trelm: 7 - 10
trelm: 7/2
trelm: 0/0
trelm: ./2
trelm: 2^10
trelm: 2^.
trelm: .^0
trelm: (-8)^(1/3)
trelm: 2^3^2
trelm: -2^2
trelm: -(.a)
* Matrices: same shapes only, no broadcasting; division by a scalar
trelm: (1,2\3,4) + (10,20\30,40)
trelm: (1,2\3,4) - (1,.\.a,4)
trelm: (1,2\3,4)/2
trelm: -(1,2\3,4)
trelm: (1,2,3\4,5,6) + (1,2\3,4\5,6)
trelm: (1,2\3,4) + 1
trelm: 2/(1,2\3,4)
trelm: (1,2\3,4)^2
* Strings
trelm: "ab" + "cd"
trelm: "" + ""
trelm: "a" + 1
trelm: sa = "a"
trelm: sb = "b"
trelm: one = 1
trelm: sa + one
trelm: one + sa
trelm: sa - sb
trelm: sa/one
trelm: one^sa
trelm: -sa
* Complex operands
trelm: (1+2i) + 1
trelm: (1+2i) - (1+2i)
trelm: 1 - (1+2i)
trelm: (1+2i)/(1+2i)
trelm: (1+1i)/0
trelm: 1i^2
trelm: (-4+0i)^.5
