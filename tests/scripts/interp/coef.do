* Without estimation results every coefficient and standard error is not
* found, and the message names it the way _b does, a standard error the
* way _se does.
display _b[x]
display _coef[x]
display _se[x]
display 2*_b[x] + 1
display _b[ x ]
set obs 2
generate y = _b[_cons]
* An equation in front: without results there is no equation to name,
* by its name or by its number.
display [eq]_b[x]
display [#1]_b[x]
display [#1][x]
display [#1]_se[x]
display [#2]_b[x]
display [#2][x]
display [#0]_b[x]
* An equation both in front and in the brackets: without results the
* equation in front is not found first.
display [eq]_b[eq:x]
display [#1]_b[eq:x]
display [#1]_b[[eq]x]
* Products of names with levels: up to eight parts, levels of up to nine
* digits, names of up to 128 characters.
display _b[a[2]*b[1]]
display _b[a*b*c*d*e*f*g*h]
display _b[a*b*c*d*e*f*g*h*i]
display _b[a[123456789]]
display _b[a[1234567890]]
display _b[bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb]
display _b[aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa]
display _se[x*aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa]
* Malformed brackets.
display _b[]
display _b[a[x]]
display _b[a[]]
display _b[a[1]b]
display _b[a[1]*]
display _b[a]b]
display _b[a
display [#1]_b
display [#1]x
