* Loops over real scalars: their tests, sums and closing updates give what
* the plain instructions give, at every edge of a scalar's type and value.
trelm
s = 0
for (i=1; i<=10; i++) s = s + i
s, i
s = 0
for (i=5; i>=1; i--) s = s - i
s, i
s = 0
for (i=1; i<3; i++) s = i - s
s, i
s = 0
for (i=4; i>0; i--) s = i + s
s, i
s = 0
for (i=0; i<=0; i++) s = s - 1
s, i
s = .
for (i=1; i<=3; i++) s = s + i
s, i
s = 0
for (i=.; i<=3; i++) s = s + i
s, i
s = 0
m = .a
for (i=1; i<=3; i++) s = s + m
s
s = 5e307
for (i=1; i<=2; i++) s = s + s
s
s = 0
for (i=1; i<=4; i++) {
s = s + i
if (i == 2) s = "x"
}
s
i
s = 0
for (i=1; i<=4; i++) {
s = s + i
if (i == 2) s = (1, 2)
}
s
i
s = 0
for (i=1; i<=4; i++) {
if (i == 2) i = (2, 3)
s = s + 1
}
s, i
s = 0
for (i=1; i<=4; i++) {
if (i == 2) i = "two"
s = s + 1
}
s
i
k = 3
n = 0
while (k) {
k--
n++
}
k, n
k = "a"
while (k) k = 0
k = (1, 1)
while (k) k = 0
k
k = 0
while (k) k = 1
k
t = 0
for (i=1; i<=5; i++) {
if (i - 3) t = t + i
}
t
n = 4
m = 2
s = 0
for (i=1; i<=n; i++) s = s + i
s, i
s = 0
for (i=1; i<n; i++) s = s + i
s, i
s = 0
for (i=n; i>=m; i--) s = s + i
s, i
s = 0
for (i=n; i>m; i--) s = s + i
s, i
s = 0
for (i=.; i<=n; i++) s = s + i
s, i
n = .
s = 0
for (i=1; i<=n; i++) {
s = s + i
if (i == 3) n = 0
}
s, i, n
n = .b
s = 0
i = .a
while (i < n) {
s = s + 1
i = .c
}
s, i
n = 4
s = 0
for (i=1; i<=n; i++) {
s = s + i
if (i == 2) n = "four"
}
s
i
n = 4
s = 0
for (i=1; i<=n; i++) {
s = s + i
if (i == 2) n = (4, 4)
}
s
i
real scalar addto(real scalar n)
{
real scalar s, i
s = 0
for (i=1; i<=n; i++) s = s + i
return(s)
}
addto(10), addto(0), addto(-1), addto(2.5)
end
