* Per-panel sums of rows
trelm
X = (1,2\3,4\5,6)
info = (1,2\3,3)
panelsum(X, info)
panelsum(X, (1\0\2), info)
panelsum(X, (1\.\2), info)
panelsum(X, 1, info)
panelsum(X, ., info)
panelsum((1,.\3,4\5,6), info)
panelsum(X, (1.9,2.7\3,3))
panelsum(X, (2,3\1,3\1,1))
r = panelsum(X, J(0,2,0))
rows(r), cols(r)
r = panelsum(J(0,3,0), J(0,2,0))
rows(r), cols(r)
end

* Cross products as vech rows, products with a second matrix
trelm
panelcross((1,2\3,4), (1,2))
panelcross((1,2\3,4\5,6), (2\1\3), (1,1\2,3))
panelcross((1,2\3,4\5,6), (1\.\1), (1,2\3,3))
panelcross((1,.\3,4), (1,1\2,2))
r = panelcross((1,2,3), J(0,2,0))
rows(r), cols(r)
panelmult((1\2), (3,4\5,6), (1,2))
panelmult((1,2\3,4\5,6), (1,0,1\0,1,1\2,2,2), (1,1\2,3))
panelmult((1,2\3,4), (1\2), (1,0\0,1), (1,2))
panelmult((1\2), (3,.\5,6), (1,1\2,2))
end

* Views of the dataset as data
set obs 4
gen a = _n
gen b = 10*_n
trelm
V = .
ov_view(V, ., "a b")
panelsum(V, (1,2\3,4))
panelmult((1\1\1\1), V, (1,4))
end

* Errors: the panel ranges, the shapes and the kinds of the arguments
trelm
panelsum(X, (2,1))
panelsum(X, (0,1))
panelsum(X, (1,4))
panelsum(X, (1,.))
panelmult((1\2), (3,4\5,6), J(0,2,0))
panelmult(J(2,0,0), (3,4\5,6), (1,2))
panelmult((1\2), J(2,0,0), (1,2))
panelmult((1\2), (3,4\5,6\7,8), (1,2))
panelsum(X, (1\2), info)
panelsum(X, 2, info)
panelsum(X, (1,1,1), info)
panelsum(X, ("a"\"b"\"c"), info)
panelsum(X, (1,2,3))
panelsum(X, ("1","2"))
panelsum(("a","b"), info)
panelcross(V, (1,2))
panelsum(X, V, info)
panelsum(X, V)
void two() {}
p = &two()
panelsum(*p, info)
panelsum(X, *p, info)
panelmult((1\2), *p, (1,2))
panelsum(X, *p)
end
