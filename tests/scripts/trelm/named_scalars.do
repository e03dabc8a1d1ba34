* numeric scalars
trelm: ov_numscalar("s1",42)
display s1
trelm: ov_numscalar("s1")
trelm: ov_numscalar("nosuch")
trelm: rows(ov_numscalar("nosuch"))
* a string scalar replaces a numeric one of the same name
trelm: ov_strscalar("s1","abc"); rows(ov_numscalar("s1"))
display s1
trelm: ov_strscalar("s1")
trelm: ov_numscalar("s1",J(0,0,.)); rows(ov_strscalar("s1"))
scalar list
trelm: ov_numscalar("s2",7); rows(ov_strscalar("s2")), cols(ov_strscalar("s2"))
trelm: eltype(ov_strscalar("s2"))
* binary bytes survive a write and a read
scalar b = "a" + char(0) + "b"
trelm: ov_strscalar("b3", ov_strscalar("b"))
display strlen(b3), b3 == b, b3 == "a"
trelm: ov_strscalar("b4", "")
display strlen(b4)
scalar list b b3 b4
* a scalar takes the name of a matrix
matrix A = (1,2)
trelm: ov_numscalar("A",3)
matrix list A
display A
* saved results and their categories
trelm: ov_numscalar("r(x)",5,"hidden"); ov_numscalar_hcat("r(x)")
trelm: ov_numscalar("r(x)")
trelm: ov_numscalar("r(y)",6); ov_numscalar_hcat("r(y)")
trelm: ov_numscalar("r(y)",J(0,0,.)); rows(ov_numscalar("r(y)")), ov_numscalar_hcat("r(y)") == ""
trelm: ov_global("r(mac)","t"); ov_numscalar_hcat("r(mac)") == ""
trelm: ov_numscalar_hcat("s1"), ov_numscalar_hcat("s(x)"), ov_numscalar_hcat("c(pi)")
trelm: ov_numscalar("c(pi)") == c("pi")
trelm: rows(ov_numscalar("c(type)"))
trelm: ov_numscalar("s(x)",1)
trelm: rows(ov_numscalar("s(x)"))
trelm: ov_numscalar("c(pi)",1)
trelm: ov_numscalar("e(b)",1)
trelm: ov_numscalar("e(N)",100,"12.1"); ov_numscalar("e(N)")
trelm: ov_numscalar_hcat("e(N)")
trelm: ov_numscalar("return(x)", 1)
trelm: ov_numscalar("r(both)",1); ov_global("r(both)","text"); rows(ov_numscalar("r(both)"))
* argument errors
trelm: ov_numscalar("s3",(1,2))
trelm: ov_numscalar("s3","a")
trelm: ov_numscalar("s3",1,"loud")
trelm: ov_strscalar("s3",1)
trelm: ov_strscalar("r(x)","a")
trelm: rows(ov_strscalar("r(x)"))
trelm: ov_strscalar("c(type)")
trelm: ov_numscalar("_dta[x]")
