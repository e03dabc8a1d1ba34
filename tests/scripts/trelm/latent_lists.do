* The latent-variable store from Trelm: fill it, list it
trelm
_lvset(("L1","L2","L1"))
_lvlist()
_lvset(("L1","a+b","L3"))
_lvlist()
_lvset()
r = _lvlist()
rows(r), cols(r)
_lvset(("A","B"), 0)
_lvlist()
_lvset(J(1,0,""), .)
end

* A full store refuses every further name, one already stored too
trelm
names = "L" :+ strofreal(1..120)
_lvset(names)
_lvset((names, "L1"))
_lvset((names, "M"))
cols(_lvlist())
end

* Parsing a varlist into observed and latent terms
set obs 4
gen x = _n
gen y = mod(_n, 2)
gen g = _n > 2
gen h = _n == 4
trelm
o = l = .
_lvset(("L1"), 0)
_lvparse("x L1", o, l)
o
l
_lvparse("x y L1#c.x L1#i.g#c.y", o, l)
o
l
_lvset()
_lvparse("Lat x", o, l)
o
l
_lvlist()
_lvparse("", o, l)
rows(o), cols(o), rows(l), cols(l)
_lvparse("x zz", o, l)
_lvparse("x, opt", o, l)
_lvparse("x if x > 1", o, l)
end

* Expanding: factor levels over the sample, columns split the same way
trelm
lev = .
_lvset(("L1"), 0)
_lvexpand("i.g x L1", "", lev, o, l)
lev
o
l
_lvexpand("i.g L1", "h", lev, o, l)
lev
o
_lvexpand("x", "nosuch", lev, o, l)
lev
end

* Errors of the latent-list built-ins
trelm
_lvset(("L1"), (0,1))
_lvset(("L1"), "0")
_lvset(("L1"\"L2"), 1)
_lvset((1,2))
_lvset(("a","b"\"c","d"))
_lvparse("x", o, o)
_lvparse(("x","y"), o, l)
_lvparse(1, o, l)
_lvexpand("x", 1, lev, o, l)
_lvexpand("x", "x", lev, o, o)
_lvexpand("x", " " + 300*"a", lev, o, l)
end
