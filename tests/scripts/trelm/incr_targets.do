* ++ and -- on a subscripted element store the changed element back
trelm
k = (1,2,3)
k[1]++
++k[2]
k[3]--
--k[3]
k
y = k[2]++
y, k[2]
y = --k[2]
y, k[2]
m = (1,2\3,4)
m[2,1]++
--m[1,2]
m
k[(1,3)]++
k[|3|]--
k
z = 5
z[1]++
z
end
* subscripts that would change something when evaluated twice are refused
trelm: k[k[1]++]++
trelm: k[f()]++
trelm: k[(i=1)]++
trelm: (k)++
trelm: 3++
* only reals count
trelm: s = ("a","b")
trelm: s[1]++
trelm: k
* inside a member function a member is changed, unless a local hides it
trelm
class Bag {
real rowvector v
real scalar n
void fill()
void bump()
real scalar shadow()
}
void Bag::fill()
{
v = (10,20,30)
n = 1
}
void Bag::bump()
{
v[2]++
--v[3]
v[1] = 0
++n
n++
n--
n++
}
real scalar Bag::shadow()
{
real scalar n
n = 100
n++
return(n)
}
b = Bag()
b.fill()
b.bump()
b.v
b.n
b.shadow()
b.n
end
* members of an object held at the prompt
trelm
b.v[1]++
++b.n
b.v, b.n
p = &b
p->n--
p->n
end
