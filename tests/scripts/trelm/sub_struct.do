* Struct cells take a copy of the value assigned
trelm
struct P {
real scalar x
}
class Cz {
real scalar n
void destroy()
}
void Cz::destroy() {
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
v[1,1] = Cz()
end
* A class element read out of an array is borrowed: no destructor runs
trelm
c = Cz(1,3)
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
