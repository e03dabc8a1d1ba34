* joins of struct and class matrices deep-copy every instance
trelm
struct Pt {
real scalar x
}
class Cn {
real scalar v
}
p = Pt()
p.x = 1
q = Pt()
q.x = 2
r = p, q
cols(r), rows(r)
r[1].x, r[2].x
r[1].x = 9
p.x
s = r \ r
rows(s), cols(s)
s[2,1].x, s[2,2].x
eltype(s)
c = Cn()
c.v = 4
d = c \ c
d[2].v = 5
c.v, d[1].v, d[2].v
eltype(d)
p, c
p, 1
c \ "a"
// a real element joined to complex keeps its missing value in both parts
z = (1, ., .a), (2i)
Re(z)
Im(z)
Im((.b \ 3) \ 1i)
end
