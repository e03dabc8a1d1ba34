* encode gives each text a code and a value label
input str1 s
b
a
b
""
end
encode s, generate(n)
list, nolabel
describe n
label list n
* an existing set keeps its codes and gains the new texts
label define e 1 a 5 e
encode s, gen(m) label(e)
list, nolabel
label list e
* noextend refuses texts the set lacks, and keeps no variable
label define f 9 c
encode s, gen(k) label(f) noextend
describe k
encode s, gen(k) label(n) noextend
list k, nolabel
* if and in leave the other observations missing; texts set the width
replace s = "a text of thirty bytes, yes!!!" in 1
encode s in 1/2, gen(w)
list w, nolabel
describe w
encode s if s == "a", gen(w2) label(e)
list w2, nolabel
* a long string is encoded by its text
gen strL L = s
encode L, gen(nl) label(n)
list L nl, nolabel
* what encode refuses
encode s, gen(m2) noextend
encode s
encode s n, gen(m2)
encode n, gen(m2)
encode s, gen(n)
* decode makes a string of the labels
label variable n "codes of s"
decode n, generate(d)
describe d
list n d
decode n in 1/2, gen(d5) maxlength(1)
describe d5
list d5
label define big 1 "a" 2 "a longer label"
gen g = 2 in 2
replace g = .a in 3
label define big .a "not asked", modify
label values g big
decode g, gen(gd)
decode g, gen(g5) maxlength(5)
describe gd g5
list g gd g5
* what decode refuses
decode s, gen(q)
gen z = 1
decode z, gen(q)
label values z nosuch
decode z, gen(q)
decode n, gen(q) maxlength(0)
decode n
