* Statements and control flow of the matrix language, typed in a block.
trelm
s = 0
for (i=1; i<=10; i++) s = s + i
s
k = 0
while (k < 3) k++
k
do {
k = k - 1
} while (k > 0)
k
if (k) "nonzero"
else "zero"
x = 1; y = 2
x + y
s = 0
for (i=1; i<=6; i++) {
if (i == 2) continue
if (i == 5) break
s = s + i
}
s
for (i=1; i<=3; i++) { i }
t = 0; for (i=1; i<=4; i++) { if (i == 3) break; t = t + i }; t
real scalar plus1(real a) { return(a + 1) }
plus1(2)
void upto(n) { for (i=1; i<=n; i++) { if (i == 2) continue; i } }
upto(3)
3 }
version 12
for (;;) s
break
continue
version 15
version 8.8
goto nowhere
end
trelm: if (0) 1
trelm: if (1) "one"
