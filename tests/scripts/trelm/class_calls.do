* member variables, statics, member calls, virtual dispatch and super
trelm
class Shape {
real scalar n
static real scalar count
virtual string scalar name()
real scalar area()
void new()
void destroy()
}
void Shape::new()
{
n = 1
count = count == . ? 1 : count + 1
"Shape new"
}
void Shape::destroy()
{
"Shape destroy"
}
string scalar Shape::name() return("shape")
real scalar Shape::area() return(n + 10)
class Sq extends Shape {
real scalar side
string scalar name()
void new()
void destroy()
string scalar who()
}
void Sq::new()
{
side = 3
"Sq new"
}
void Sq::destroy()
{
"Sq destroy"
}
string scalar Sq::name() return("square")
string scalar Sq::who() return(super.name() + "/" + name())
s = Sq()
s.side
s.n
s.area()
s.name()
s.who()
s.count
s = 0
class Plain {
real scalar v
}
q = Plain(2, 2)
q = 0
t = Sq(1, 2)
t = 0
string scalar asbase()
{
class Shape scalar b
class Sq scalar d
d.side = 7
b = d
b.n
(b.count)
return(b.name())
}
asbase()
class Fz {
void destroy()
virtual real scalar v()
}
void Fz::destroy()
{
"F destroy"
nosuch()
"not reached"
}
f = Fz()
f = 1
"after"
g = Fz()
g.v()
class G extends Fz {
void destroy()
}
void G::destroy()
{
"G destroy"
}
h = G()
h = 2
class Cz {
static real scalar twice()
real scalar k
}
real scalar Cz::twice(real scalar x) return(x + x)
Cz::twice(4)
c = Cz()
c.twice(5)
Cz::k(1)
end
