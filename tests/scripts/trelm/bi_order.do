* select(): rows by a column selector, columns by a row selector
trelm: select((1,2,3),(1,0,1))
trelm: cols(select((1,2,3),(1,0,1)))
trelm: select((1,2\3,4\5,6),(0\1\1))
trelm: select(("a","b","c"),(.,0,-1))
trelm: select((1+2i,3\4,5i),(0\1))
trelm: X=(1,2\3,4); select(X, (1\1)) == X
* A 1 x 1 selector: by the shape of X
trelm: rows(select(5,0)), cols(select(5,0)), select(5,1)
trelm: rows(select((1,2,3),0)), cols(select((1,2,3),0)), select((1,2,3),1)
trelm: rows(select(J(3,1,1),0)), cols(select(J(3,1,1),0))
trelm: eltype(select(("a","b"),0)), eltype(select("a",0))
trelm: select(J(2,2,1),0)
trelm: select((1,2,3),(1,0))
trelm: select((1,2,3),(1\0\1))
trelm: select((1,2,3),J(2,2,1))
trelm: select((1,2,3),J(0,0,1))
trelm: select((1,2,3),("1","0","1"))
* ov_select(): a copy of an array, a smaller view of a view
trelm: Z=.; ov_select(Z, (1,2\3,4\5,6), (1\0\1)); Z
trelm: Z=.; X=(1,2); ov_select(X, X, (1,0))
set obs 4
gen a = _n
gen b = 10*_n
trelm: V=.; ov_view(V, ., ("a","b")); Z=.; ov_select(Z, V, (0\1\0\1)); Z; isview(Z), ov_viewobs(Z)'
trelm: ov_select(Z, V, (0,1)); Z'; isview(Z), ov_viewvars(Z)
trelm: ov_select(Z, V, (1\1\1\1)); rows(Z), isview(Z)
trelm: W=.; ov_select(W, Z, (1,0)); ov_select(Z, W, (1\0\1\0)); Z'; ov_viewobs(Z)'
* selectindex()
trelm: selectindex((0,5,0,.))==(2,4)
trelm: selectindex((0\1\1))
trelm: rows(selectindex(J(0,1,.))), cols(selectindex(J(0,1,.))), cols(selectindex(0)), rows(selectindex(0))
trelm: selectindex(J(2,2,1))
trelm: selectindex("a")
* order(): ascending and descending keys, moduli for complex, bytes for strings
trelm: order((3\1\2),1)[1]
trelm: order((3\1\2),1), order((3\1\2),-1)
trelm: X=(1,2\1,1\0,3\1,0); order(X,(1,-2))
trelm: X[order(X,(-1,2)),]
trelm: order((3i\1\-2),1)
trelm: order(("b"\"a"\""\"ab"),1)
trelm: order((.a\.\3\.b),1)
trelm: order((3\1\2),J(1,0,.))
trelm: order((3\1\2),0)
trelm: order((3\1\2),2)
trelm: order((3\1\2),-2)
trelm: order((3\1\2),.)
trelm: order((3\1\2),(1,1))
trelm: order((3\1\2),(1\1))
trelm: order((3\1\2),"1")
trelm: order(&1,1)
* Ties end in an order that the sort seed decides
set sortseed 5
trelm: p1 = order(J(6,1,1),1)
set sortseed 5
trelm: p2 = order(J(6,1,1),1); p1 == p2; p1[order(p1, 1)]'
* _collate(): rows permuted in place, any element type
trelm: X=(1,10\2,20\3,30); _collate(X,(2\3\1)); X
trelm: X=(1::6),(11::16); p=(3\1\2\6\4\5); Y=X; _collate(Y,p); Y==X[p,]
trelm: S=("a"\"b"\"c"); _collate(S,(3\1\2.7)); S'
trelm: C=(1i\2\3i); _collate(C,(3\2\1)); C[1], C[2], C[3]
trelm: P=(&1\&2); _collate(P,(2\1)); *P[1]
trelm: X=(1\2\3); _collate(X,(1\1\3))
trelm: _collate(X,(0\1\2))
trelm: _collate(X,(1\2))
trelm: _collate(X,(1,2,3))
trelm: _collate(X,("1"\"2"\"3"))
trelm: _collate(V,(1\2\3\4))
* ov_select() of a factor-variable view keeps its table: the base column reads 0, and the selection outlives the view it came from
drop _all
set obs 4
gen z = mod(_n,2)+1
gen y = 2*_n
trelm: V=.; ov_view(V, ., "i.z y"); Z=.; ov_select(Z, V, (1\0\1\0)); Z; isview(Z)
trelm: ov_select(Z, V, (0,1,1)); V=.; Z
replace z = 1 in 1
trelm: Z
* Many rows with ties: checksums of the permutations pin where every tied
* row ends, and the sort seed moves on by two draws a row
set sortseed 123
trelm: k = 1::20000; X = (mod(k*7919, 100), mod(k*104729, 7), mod(k*31, 3) :- 1)
trelm: hash1(order(X,(1,2))), hash1(order(X,(-3,1))), hash1(order(X[.,3],1)), hash1(order(X,(2,-1,3)))
trelm: order(J(8,1,1),1)'
trelm: hash1(order(J(300,1,0),1)), hash1(order(J(300,1,0),-1)), hash1(order((1::300) :/ 4 :- 20, -1))
* distinct values, missing values in their order, -0 tied with 0
trelm: Y = (k :* 0.37) :- floor(k :* 0.37); Y[(5::11)] = (.\.z\.a\.b\.\-0\0); Y[(12::14)] = (-1e300\1e300\-0)
trelm: p = order(Y, 1); hash1(p), hash1(order(Y, -1)); Y[p[(19994::20000)]]'
trelm: hash1(order((Y, X[.,1]), (2,-1))), hash1(order((X[.,1], Y), (1,2)))
* strings, complex moduli and a view of the data go the same way
trelm: S = strofreal(mod(k, 50)); hash1(order(S, 1)), hash1(order((S, strofreal(mod(k,7))), (-2,1)))
trelm: C = mod(k, 5) :+ mod(k, 3) :* 1i; hash1(order(C, 1)), hash1(order((C, C :* 2), (-2,1)))
drop _all
set obs 1200
gen a = mod(_n*7919, 100)
gen b = mod(_n, 7)
trelm: V=.; ov_view(V, ., ("a","b")); hash1(order(V, (1,-2))), hash1(order(V, 2))
trelm: order(J(8,1,1),1)'
* no rows, one row
trelm: rows(order(J(0,2,.),(1,2))), cols(order(J(0,2,.),(1,2))), order(7,1), order((3,1),(-2,1))
* Long permutations: every row lands where p sends it, whatever the element
* type, through one long cycle, a reversal, and rows of no columns
trelm: k = 1::5000; X = (k, k :* 2, -k); p = order(mod(k*31, 5003), 1); Y = X; _collate(Y, p); Y == X[p,], hash1(Y)
trelm: C = (k, -k) :+ k :* 1i; D = C; _collate(D, p); D == C[p,]
trelm: S = strofreal(k), strofreal(-k); T = S; _collate(T, p); T == S[p,]
trelm: q = (2::5000) \ 1; Y = X; _collate(Y, q); Y == X[q,]
trelm: q = 5000::1; Y = X; _collate(Y, q); Y == X[q,]
trelm: Z = J(5000, 0, .); _collate(Z, p); rows(Z), cols(Z)
trelm: W = J(0, 3, .); _collate(W, J(0, 1, .)); rows(W), cols(W)
trelm: q = p; q[4999] = p[5000]; Y = X; _collate(Y, q)
trelm: Y == X
