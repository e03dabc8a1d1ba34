* at the prompt a pointer to a class or struct object reaches its members
trelm
class Ctr {
real scalar n
void bump()
}
void Ctr::bump()
{
n++
}
o = Ctr()
o.n = 5
p = &o
p->n
p->bump()
p->n = p->n * 10
o.n
struct S {
real scalar a
string scalar t
}
s = S()
s.a = 3
q = &s
q->a
q->a = 4
q->t = "four"
s.a, rows(s.t)
s.t
end
* a pointer copied into another global keeps the object's type
trelm: r = p
trelm: r->n + 1
* a pointer to anything else gives no member access
trelm: k = 1
trelm: pk = &k
trelm: pk->n
trelm: pn = NULL
trelm: pn->n
