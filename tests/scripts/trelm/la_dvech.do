* _dvech_d2p(): the product of the squared diagonal, off-diagonal ignored
trelm: o=0; _dvech_d2p((2,9\9,-3),o); o
trelm: o=0; _dvech_d2p(J(0,0,0),o); o
trelm: _dvech_d2p((1,2,3),o)
trelm: _dvech_d2p((1,2\3,4),(1,2))
trelm: _dvech_d2p((1,2\3,4)*1i,o)
* _dvech_ipsqf(): |L b|^2, L the lower triangle of A, b row k of B
trelm: A=(2,99\1,3); B=(1,2\3,4); o=0; _dvech_ipsqf(A,B,2,o); o
trelm: L=(2,0\1,3); b=B[2,.]'; (L*b)'(L*b)
* Its conformability is tested late: the error is the caller's, o stays
trelm: o=0; _dvech_ipsqf(I(2),J(1,2,1),2,o)
trelm: o
trelm: _dvech_ipsqf(J(2,3,1),J(1,3,1),1,o)
trelm: _dvech_ipsqf(I(2),J(1,2,1),(1,1),o)
* _dvech_ipadd3(): D = (A + B) + G; D may be one of the operands
trelm: A=(1,2); _dvech_ipadd3(A,(10,20),(100,200),A); A
trelm: D=(0,0); _dvech_ipadd3((1,2),(3,4),(5,6,7),D)
trelm: D
* _dvech_vop(): column block k of M := x x', x row k of X; nothing else written
trelm: X=(1,2,3\4,5,6); M=J(3,6,7); _dvech_vop(X,2,M); M
trelm: M[.,4..6] == X[2,.]'X[2,.]
trelm: _dvech_vop(X,3,M)
trelm: _dvech_vop(X,1,J(3,5,0))
* _dvech_ipput() fills; _dvech_vcprod() pairs elements by storage position
trelm: A=J(2,3,0); _dvech_ipput(A,4); A
trelm: A=J(0,0,0); _dvech_ipput(A,4); rows(A)
trelm: _dvech_ipput(J(2,2,0),(1,2))
trelm: o=0; _dvech_vcprod((1,2,3,4,5,6),(1,2,3\4,5,6),o); o
trelm: o=9; _dvech_vcprod(J(0,3,0),J(2,0,0),o); o
trelm: _dvech_vcprod((1,2,3),(1\2),o)
* _dvech_ipmult(): G = A B with the missing rules of the product operator
trelm: A=(1,2\3,4\5,6); B=(1,0,2\0,1,3); G=J(3,3,0); _dvech_ipmult(A,B,G); G == A*B
trelm: G=J(3,2,0); _dvech_ipmult((1,2\.,0\3,4),(0,0\0,0),G); G
trelm: A=(1,2\3,4); _dvech_ipmult(A,(0,1\1,0),A); A
trelm: _dvech_ipmult((1,2),(1,2),J(1,2,0))
trelm: _dvech_ipmult((1,2),(1\2),J(1,2,0))
* _dvech_ipkron(): the Kronecker product; a 0 of A beats a missing B
trelm: A=(1,2\3,0); B=(1,-1,2); G=J(2*1,2*3,0); _dvech_ipkron(A,B,G); G == A#B
trelm: G=J(1,1,7); _dvech_ipkron((0),(.),G); G
trelm: _dvech_ipkron((.),(0),G); G
trelm: _dvech_ipkron((.b),(1),G); G
trelm: _dvech_ipkron((2),(.a),G); G
trelm: _dvech_ipkron((1e200),(1e200),G); G
trelm: _dvech_ipkron((1,2),(1,2),J(1,3,0))
* _dvech_avecb(): c = A vec(B)
trelm: A=(1,2,3,4\5,6,7,8\0,1,0,-1); B=(1,2\3,4); c=J(3,1,0); _dvech_avecb(A,B,c); c'
trelm: (A*colshape(B',1))'
trelm: c=J(0,1,0); _dvech_avecb(J(0,4,0),B,c); rows(c)
trelm: _dvech_avecb(A,B,J(3,2,0))
trelm: _dvech_avecb(A,(1,2,3),J(3,1,0))
* Every operand is a real array
trelm: _dvech_ipput(J(2,2,"a"),1)
trelm: _dvech_avecb(A,B*1i,J(3,1,0))
set obs 1
generate x = 2
trelm: V=.; ov_view(V,1,1); _dvech_ipput(V,1)
trelm: o=0; _dvech_d2p(V,o)
