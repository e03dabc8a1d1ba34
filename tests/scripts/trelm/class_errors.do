* declarations a class refuses
trelm
class E1 {
virtual static real scalar f()
}
class E2 {
real scalar new()
}
class E3 {
final void destroy()
}
class E4 {
virtual void new()
}
class E5 {
virtual x
}
class P {
real scalar x
final real scalar y
private real scalar secret
virtual real scalar f()
final real scalar g()
}
class Q extends P {
real scalar y
}
class Q2 extends P {
real scalar g()
}
class Q3 extends P {
string scalar f()
}
real scalar P::h() return(1)
string scalar P::g() return("")
void Nope::f() {}
real scalar P::f() return(secret)
real scalar P::g() return(2)
p = P()
p.x
p.secret
p.nothere
z = 1
z.f()
end
