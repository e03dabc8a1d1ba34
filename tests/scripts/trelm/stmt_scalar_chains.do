* Longer sums of real scalars stored into a real scalar, s = s + i*0.5,
* give what the plain instructions give: each loop beside its twin, the
* same sum stored into an element of a 1 x 1 matrix, which runs as before;
* then single lines at the edges: missing, overflow, division by zero,
* runs too deep, and operands or targets that are no real scalar.
trelm
real scalar chain(real scalar n, real scalar c)
{
real scalar s, i
s = 0
for (i=1; i<=n; i++) s = s + i*c
return(s)
}
real scalar twin(real scalar n, real scalar c)
{
real matrix s
real scalar i
s = J(1, 1, 0)
for (i=1; i<=n; i++) s[1] = s[1] + i*c
return(s[1])
}
chain(10, 0.5), twin(10, 0.5)
chain(3, .), twin(3, .)
chain(3, .a), twin(3, .a)
chain(2, 1e308), twin(2, 1e308)
chain(0, 2), twin(0, 2)
chain(1e3, 1/3) == twin(1e3, 1/3)
s = 7
i = 2
s = s*2 - i/3
s
s = (s + i)*(s - i)/3
s
s = i/0 + 1
s
big = 1e300
s = big*big + 1
s
s = 1 - big*big
s
z = 0
s = 5
s = s/z - 1
s
s = 1 + 2*s
s
a = 1
b = 2
c = 3
d = 4
e = 5
s = a + (b + (c + (d + e)))
s
s = a + (b + (c + (d + (e + a))))
s
s = a*b + 1
s = (1, 2)
s = a*b + c
s
s = (1, 2)
s = s*2 + 1
s
m = (1, 2)
s = m*2 + 1
s
s = 2
w = 1 + 2i
s = w*2 + 1
s
t = "x"
s = t*2 + 1
s
s = "text"
s = a/b - c
s
end
