* struct instances start at the declared members' initial values
trelm
struct Pt {
real scalar x
string rowvector tag
}
struct Seg {
struct Pt scalar a
real matrix m
}
p = Pt()
p.x
cols(p.tag)
s = Seg()
s.a.x
rows(s.m)
q = p
q.x = 5
p.x
q.x
v = Pt(3)
cols(v)
Pt(-1)
Pt(1, 2, 3)
end
