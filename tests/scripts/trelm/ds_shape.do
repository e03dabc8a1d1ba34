* Variables: one type for every name, the last type repeating, widths as numbers
set obs 3
trelm: k=ov_addvar(("int","str5"),("a","b","c")); k[3]
trelm: ov_vartype("c")
trelm: ov_addvar(10, "s")
trelm: k=ov_addvar("double", ("d", "e")); k; ov_data(., k)
trelm: ov_sdata(., "s")
* A refused name removes every variable of the call and leaves the change counter
trelm: u=ov_updata(); ov_addvar("double",("f","f")); 
trelm: ov_nvar()
trelm: ov_updata() == u
trelm: _ov_addvar("double",("f","a"))
trelm: ov_nvar()
trelm: ov_addvar(0, "s1")
trelm: ov_addvar(2046, "s1")
trelm: ov_addvar("text", "s1")
trelm: ov_addvar("double", "1x")
trelm: ov_addvar(("double"\"int"), "g")
trelm: ov_addvar(1i, "g")
* Observations: counts truncate toward zero; new cells are missing
trelm: ov_addobs(0); ov_nobs()
trelm: ov_addobs(2.9); ov_nobs()
trelm: ov_data(., "a")'
trelm: ov_addobs(-1)
trelm: ov_addobs((1,2))
trelm: _ov_addobs(1)
* Dropping and keeping observations by number and by condition
trelm: ov_keepobsin((4,2))
trelm: ov_nobs()
trelm: ov_keepobsin((2,4)); ov_nobs()
trelm: ov_store(., "a", (1\2\3))
trelm: ov_keepobsin((1\3)); ov_data(., "a")'
trelm: ov_addobs(2); ov_store(., "a", (1\2\3\4))
trelm: ov_dropobsin((2,3)); ov_data(., "a")'
trelm: ov_dropobsin(5)
trelm: ov_dropobsin(J(0,1,.)); ov_nobs()
trelm: ov_keepobsin(.); ov_nobs()
trelm: ov_addobs(3); ov_store(., "a", (1\2\3\4\5))
trelm: ov_dropobsif((1\0\.\0\0)); ov_data(., "a")'
trelm: ov_keepobsif((0\.\1)); ov_data(., "a")'
trelm: ov_dropobsif((1\0\0))
trelm: ov_dropobsif((1,0))
* Dropping and keeping variables by number and exact name
trelm: ov_dropvar(("b", "c")); ov_varname(1..ov_nvar())
trelm: ov_dropvar("s*")
trelm: ov_dropvar(0)
trelm: ov_keepvar((1, 3)); ov_varname(1..ov_nvar())
trelm: ov_keepvar(.); ov_nvar()
trelm: ov_dropvar(J(1,0,.)); ov_nvar()
trelm: ov_keepvar(J(1,0,.)); ov_nvar(), ov_nobs()
* The change counter and temporary names
trelm: ov_updata(0); ov_updata()
trelm: ov_updata(1); ov_updata()
trelm: ov_updata((1,2))
trelm: ov_tempname(3)
trelm: cols(ov_tempname(0)), cols(ov_tempfilename())
trelm: ov_tempname(-1)
