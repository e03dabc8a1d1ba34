* Stores write matrices back into the dataset
set obs 5
gen x=_n
gen y=10*_n
replace y=. in 3
trelm: ov_store((2,3),"x",(20\30)); _ov_data(3,1)
trelm: _ov_data(0,1)
trelm: ov_store(.,1,0,J(5,1,0))
trelm: ov_store(., (1, 2), J(5, 2, 7)); ov_data(., .)'
trelm: ov_store(., 1, J(4, 1, 0))
trelm: ov_store(., 1, J(5, 2, 0))
trelm: ov_store(., 1, "a")
trelm: ov_store(., "nosuch", J(5, 1, 0))
gen byte w = _n > 3
trelm: ov_store(., 1, "w", (8 \ 9)); ov_data(., 1)'
gen str5 s = ""
gen strL l = ""
trelm: ov_sstore((1 \ 2), ("s", "l"), ("abcdefgh", "one" \ "xyz", "ab")); ov_sdata((1, 2), ("s", "l"))
* A string with a NUL inside keeps every byte in a strL, the text before it in a str#
replace l = "a" + char(0) + "b" in 3
trelm: z = _ov_sdata(3, 5); ov_sstore((3 \ 4), ("s", "l"), (z, z \ z, "")); ov_sdata((3, 4), ("s", "l")) == ("a", z \ "a", "")
gen n = strlen(l)
gen m = strlen(s)
list n m in 3/4
drop n m
trelm: ov_sstore(1, "x", "text"); ov_data(1, "x")
trelm: ov_store(1, "s", 5); ov_sdata(1, "s")
trelm: ov_sstore(1, 1, 5)
* Single cells
trelm: _ov_data(2, 1), _ov_data(6, 1), _ov_data(1, 9), _ov_data(2.9, 1.5)
trelm: _ov_sdata(1, 4)
trelm: _ov_sdata(1, 1) == "", _ov_sdata(0, 4) == "", _ov_sdata(1, 7) == ""
trelm: _ov_store(6, 1, 5); _ov_store(1, 1, 11); ov_data(., 1)'
trelm: _ov_sstore(3, 4, "new"); _ov_sstore(3, 9, "no"); _ov_sdata(3, 4)
trelm: _ov_data((1, 2), 1)
trelm: _ov_data(1, "x")
trelm: _ov_store(1, 1, "a")
* strL heads and variable numbers
trelm: _ov_strlpart("l", 1, 2)
trelm: _ov_strlpart("l", 1, .)
trelm: _ov_strlpart("l", 1, 0) == "", _ov_strlpart("s", 1, 2) == "", _ov_strlpart("l", 6, 2) == "", _ov_strlpart("L", 1, 2) == ""
trelm: _ov_strlpart(1, 1, 2)
trelm: ov_varindex(("y", "x")), _ov_varindex(("x", "nosuch"))
trelm: ov_varindex(("x", "nosuch"))
trelm: _ov_varindex("w"), _ov_varindex("s", 1)
