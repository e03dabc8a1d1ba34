* the block form: each line runs, failures are shown and the block goes on
trelm
void f(x)
{
x = 5
}
a = 1
f(a)
a
f(a+1)
a
s = 0
for (i=1; i<=10; i++) s = s + i
s
trelm bogus
break
void f(x) {}
x = 1; y = x + 1
y
end
display "back"
* a continuation line that begins with end abandons the block
trelm
w = (1,
end
* the colon block (its failures are in the do-file tests)
trelm:
v = 4
v
end
display "after"
