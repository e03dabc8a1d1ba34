* objects of classes read from class files along the search path
global S_ADO "classes"
.s = .shape.new 3
.s.describe
di "`.s.color' `.s.area' `.s.count'"
* a derived class calls its parent's program through Super
.c = .circle.new
.c.describe
.n = .c.size
.l = .c.label
di "`.n' [`.l'] `.c.count' `.s.count'"
di "`.c.isofclass shape' `.c.isofclass circle' `.s.isofclass circle' `.s.isofclass nosuch'"
di "`.c.classname' `.c.objtype' `.c.isa' `.c.r.isa' `.c.r.objtype' `.c._typecode'"
* a copy runs oncopy and shares nothing; a clone shares its scalars
.t = .s.copy
.t.color = "green"
.u = .s._clone
.u.area = 9
di "`.s.color' `.t.color' `.s.area' `.t.area' `.u.area'"
* of two parents defining color the first wins; the class's own member wins over both
.m = .mixed.new
.o = .own.new
di "`.m.color' `.m.shine' `.m.alpha' `.o.color'"
* references: = refuses one, .ref = makes the target refer to the object
.q = .shape.new
.q = .s.ref
.q.ref = .s.ref
.s.color = "black"
di "`.q.color' `.q.ref_n'"
.q = .c
di "`.q.classname' `.s.classname'"
* dropping names; an object goes when its last holder does
_cls free t u
_cls free q
_cls free nosuch
.s.nosuch
.nosuch.new
* dynamic members: a name declared again becomes an array of its values
.c.Declare double extra = 1
return list
.c.Declare double extra = 2
di "`r(name)' `r(extra)'"
.c.Declare extra = "three"
di "`r(name)' `.c.extra.arrnels' `.c.extra[1]' `.c.extra[3]'"
.c.Declare double r = 1
