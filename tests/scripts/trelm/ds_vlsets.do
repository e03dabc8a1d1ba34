* Creating, mapping and searching a set
trelm: ov_vlmodify("yn",(0\1),("no"\"yes")); ov_vlmap("yn",1)
trelm: ov_vlexists("yn"), ov_vlexists("other")
trelm: ov_vlsearch("yn","Yes")
trelm: ov_vlsearch("yn",("yes","yes ","no"))
* Values truncate toward zero; .a to .z carry labels, . and fractions do not
trelm: ov_vlmodify("yn",(2.7\.a\-3),("two"\"dot a"\"yes")); ov_vlmap("yn",(1.5,.,.a,2,-3))
trelm: v=.; t=.; ov_vlload("yn",v,t); v; t
trelm: ov_vlsearch("yn",("yes","dot a"))
* Empty texts delete entries, and the set with the last one
trelm: ov_vlmodify("yn",(0\1),("no"\"")); ov_vlmap("yn",(0,1))
trelm: ov_vlmodify("yn",(0\2\.a\-3),(""\""\""\"")); ov_vlexists("yn")
trelm: ov_vlmap("yn",(0,1,2))
trelm: v=.; t=.; ov_vlload("yn",v,t); rows(v), cols(v), rows(t), cols(t), isstring(t)
* A set whose texts begin with blanks keeps them; no rows change nothing
trelm: ov_vlmodify("b",(1),("  ")); ov_vlmap("b",1) == "  "
trelm: ov_vlmodify("b",J(0,1,.),J(0,1,"")); ov_vlexists("b")
label define e 1 one
label drop b
trelm: ov_vlmodify("e",J(0,1,.),J(0,1,"")); ov_vlexists("e")
trelm: ov_vldrop("e"); ov_vlexists("e")
trelm: ov_vldrop("e")
* Sets made by label define are the same sets
label define lv 1 "one" 2 "two"
trelm: ov_vlmap("lv",(2,1))
trelm: ov_vlmodify("lv",3,"three")
label list lv
* Argument errors
trelm: ov_vlexists("a b")
trelm: ov_vlexists(1)
trelm: ov_vlexists(("a","b"))
trelm: ov_vlmap("lv","1")
trelm: ov_vlsearch("lv",1)
trelm: ov_vlmodify("yn",(0\1),("no"))
trelm: ov_vlmodify("yn",(0,1),("no","x"))
trelm: ov_vlmodify("yn",("0"\"1"),("no"\"x"))
trelm: ov_vlmodify("yn",(0\1),(0\1))
