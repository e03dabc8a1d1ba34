* The Kronecker product
trelm: (1,2)#(1\1)
trelm: (1,2\3,4)#(1,10)
trelm: 2 # 1i
trelm: (1,.)#(2\3)
trelm: x = (1,2\3,4)
trelm: (x\x)#(1,2)
trelm: rows(J(0,2,.)#(1,2)), cols(J(0,2,.)#(1,2))
trelm: s = "a"
trelm: s#1
trelm: p = &x
trelm: 1#p
