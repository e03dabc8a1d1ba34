* Struct cells take a copy of the value assigned
trelm
struct P {
real scalar x
}
class C {
real scalar n
void destroy()
}
void C::destroy() {
"destroy"
}
v = P(3)
a = P()
a.x = 7
v[2] = a
a.x = 8
v[2].x
v[1,3] = a
v[3].x
v[2].x
v[1,1] = C()
end
* A class element read out of an array is borrowed: no destructor runs
trelm
c = C(1,3)
"read"
c[2].n
"released"
end
* A pointer cell takes the struct itself
trelm
p = &a
w = (p, NULL)
w[2] = a
w[1] = 5
end
