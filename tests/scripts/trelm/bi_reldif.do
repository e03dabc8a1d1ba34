* Relative differences: equal values (equal missing codes too) are 0 apart
trelm: reldif((1, ., ., 2, .a), (1, ., 1, 1, .a))
trelm: reldif(C(3, 4), 0), reldif(1, C(1, 1)), reldif(C(.), C(., 5))
trelm: reldif((1, 2), (1 \ 2))
trelm: reldif("a", "a")
trelm: mreldif(J(0, 3, 1), J(0, 3, 2)), mreldif((1, .), (1, 2)), mreldif((1, 3), (1, 1)), mreldif(C(1, 1), 1)
trelm: mreldif((1, 2), (1, 2, 3))
trelm: mreldifsym((1, 2 \ 2, 1)), mreldifsym((1, 2 \ 3, 1)), mreldifsym(C((1, 2 \ 2, 1), (0, 1 \ -1, 0))), mreldifsym(J(0, 0, 1))
trelm: mreldifsym(C((1, 2 \ 2, 1), (0, 1 \ 1, 0)))
trelm: mreldifsym(J(2, 3, 1))
trelm: mreldifre((1, 2)), mreldifre(C(0, 1)), mreldifre(C((1, .), (0, 3)))
trelm: mreldifre("a")
* minindex(): positions of the smallest (or, for negative k, largest) values with their ties
trelm: i=.; w=.; minindex((3,1,2,1),2,i,w); i'; w
trelm: i=.; w=.; minindex((3,1,2,1),2,i,w); rows(i); w[2,1]
trelm: minindex((3,1,2,1),-1,i,w); i, w
trelm: minindex((3 \ 1 \ 2 \ 1), ., i, w); i'; w
trelm: minindex((3,1,2,1),0,i,w); rows(i), cols(i), rows(w), cols(w)
trelm: minindex((., .a), 2, i, w); rows(i), rows(w)
trelm: minindex((5, ., 5, -1), -9, i, w); i'; w
trelm: minindex(J(2,2,1), 1, i, w)
trelm: minindex((1, 2), (1, 2), i, w)
trelm: minindex(("a", "b"), 1, i, w)
* _negate() changes its argument in place, a view's dataset cells included
trelm: x = (1, -2, .); _negate(x); x
trelm: _negate("a")
set obs 3
gen v = _n
trelm: i=.; w=.; V=.; ov_view(V, ., "v"); minindex(V, -1, i, w); i
* the outputs must be arrays: a view is refused
trelm: minindex((1,2), 1, V, w); V, w, isview(V)
trelm: V=.; ov_view(V, ., "v"); _negate(V)
list v
