list
set obs 7
list
generate id = _n
generate grp = 1
replace grp = 2 in 3/5
generate str8 name = "ab"
replace name = "a longer" in 2
generate price = 1000 * _n + 0.5
list
list id grp in 1/4, separator(2) divider
list id grp, separator(0)
list id grp, sepby(grp) noobs
list id name in 1/3, clean
list id name in 1/3, notrim
list id grp in 1/3, textheader absolute
list id grp if grp == 2
list id if grp == 9
list id grp in 1/4, mean sum N
list id grp name in 1/4, mean(id) labvar(grp)
list id grp in 1/4, sum(grp) N(id)
list id grp in 1/4, mean(name)
list id name in 1/4, mean(name)
list id in 1/4, mean(grp)
list id in 1/4, mean labvar(grp)
list id grp, constant
list grp in 1/2, constant
list grp in 3, constant
list id grp in 3/5, constant(grp)
list id grp, constant(grp)
list id grp in 1/5, header(2)
generate str8 s = name
list s in 1/3, string(1)
list name in 1/3, string(1)
list name in 1/3, string(3)
list price in 1/2, fast
flist price in 1/2
flist, compress
list, fast compress
list, clean display
list, table display
list, notable nodisplay
list, sep(2) sepby(grp)
list, separator(-1)
list, string(0)
list, abbreviate(130)
list, linesize(29)
list, header(100001)
list, bogus
replace price = .z in 2
replace id = .a in 3
list id price in 1/3
list id price in 1/3, nodotz
generate averyveryverylongname = 1
list id averyveryverylongname in 1/2
list id averyveryverylongname in 1/2, abbreviate(12)
list id averyveryverylongname in 1/2, compress
list in 1/2, linesize(40)
list in 1/2, linesize(40) header(1)
list id grp in 1/2, display
list id grp in 1/3, display mean
list id grp in 1/2, display constant
list id grp in 1/2, display ALLOC2(10)
list id grp in 1, display DEBUG
list id grp in 1/2, table linesize(30) divider
list id grp name price in 1/2, linesize(37)
list id grp name price in 1/2, linesize(36)
generate strL note = "long " + name
list note in 1/2
list note in 1/2, string(4)
replace note = "other" in 3/4
list id name note in 1/5, sepby(name note)
list grp note in 1/2, constant
list grp id in 1/2, noheader
list id grp in 1/2, constant sum(id) labvar(grp)
