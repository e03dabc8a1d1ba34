* Function and struct definitions: arguments passed by reference, typed
* results, notes, and the messages of definitions that fail.
trelm
void f(x)
{
x = 5
}
a = 1
f(a)
a
real scalar inc(x) return(x+1)
inc(41)
void f()
{
}
real scalar sign(x)
{
if (x < 0) return(-1)
else if (x > 0) return(1)
return(0)
}
sign(-3), sign(0), sign(7)
real scalar g(a, b)
{
real scalar u
u = 1
return(z)
}
real scalar h(x)
{
return x
}
real scalar loop(n)
{
i = 0
top:
i++
if (i < n) goto top
return(i)
}
loop(4)
real scalar quiet(x)
{
pragma unused x
return(1)
}
void (doppelganger) k()
{
}
void abs(x)
{
}
void ext()
{
external real scalar rows()
}
void p(x, x)
{
}
void q(|g())
{
}
struct pair {
real scalar a, b
pointer(struct pair scalar) scalar next
}
struct pair {
}
struct bad {
x
}
end
set trelmstrict on
trelm
real scalar w()
{
v = 1
return(u + v)
}
end
set trelmstrict off
* A declared external is the global variable; with trelmlnum on, the
* traceback names the line of the unit that failed.
trelm
void setg()
{
external real scalar gv
gv = 3
}
setg()
gv
end
set trelmlnum on
trelm
void bad()
{
y = 1
(1,2)/(1,2)
}
bad()
end
set trelmlnum off
