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
trelm: ov_numscalar("s2",7); rows(ov_strscalar("s2")), cols(ov_strscalar("s2")), eltype(ov_strscalar("s2"))
* binary bytes survive a write and a read
trelm: ov_strscalar("b", "a" + char(0) + "b"); strlen(ov_strscalar("b")), ascii(ov_strscalar("b"))
* a scalar takes the name of a matrix
matrix A = (1,2)
trelm: ov_numscalar("A",3)
matrix list A
display A
* saved results and their categories
trelm: ov_numscalar("r(x)",5,"hidden"); ov_numscalar_hcat("r(x)")
trelm: ov_numscalar("r(x)")
trelm: ov_numscalar("r(y)",6); ov_numscalar_hcat("r(y)")
trelm: ov_numscalar("r(y)",J(0,0,.)); rows(ov_numscalar("r(y)")), strlen(ov_numscalar_hcat("r(y)"))
trelm: ov_global("r(mac)","t"); ov_numscalar_hcat("r(mac)") == ""
trelm: ov_numscalar_hcat("s1"), ov_numscalar_hcat("s(x)"), ov_numscalar_hcat("c(pi)")
trelm: ov_numscalar("c(pi)") == c("pi")
trelm: rows(ov_numscalar("c(type)"))
trelm: ov_numscalar("s(x)",1)
trelm: rows(ov_numscalar("s(x)"))
trelm: ov_numscalar("c(pi)",1)
trelm: ov_numscalar("e(b)",1)
trelm: ov_numscalar("e(N)",100,"12.1"); ov_numscalar("e(N)"), ov_numscalar_hcat("e(N)")
* argument errors
trelm: ov_numscalar("s3",(1,2))
trelm: ov_numscalar("s3","a")
trelm: ov_numscalar("s3",1,"loud")
trelm: ov_strscalar("s3",1)
trelm: ov_strscalar("r(x)","a")
trelm: rows(ov_strscalar("r(x)"))
trelm: ov_strscalar("c(type)")
trelm: ov_numscalar("_dta[x]")
