* dense, packed symmetric and sparse matrices, format 2
trelm: E = J(1,0,"")
trelm: ov_sys_putusb("m1",(2,1,1,.,1,0,2,2,-1,1,2,3,4),E)
trelm: R=.; S=.; ov_sys_getusb("m1",R,S); R; cols(S)
trelm: ov_sys_putusb("m2",(2,2,1,.,2,0,2,2,5,1,2,3),E)
trelm: R=.; S=.; ov_sys_getusb("m2",R,S); R
trelm: ov_sys_putusb("m3",(2,3,1,.,3,2,2,3,-1,0,1,5,1,0,7),E)
trelm: R=.; S=.; ov_sys_getusb("m3",R,S); R
trelm: ov_sys_putusb("m3b",R,S)
trelm: R2=.; S2=.; ov_sys_getusb("m3b",R2,S2); R2==R
* format 1 has no category: it reads back as -1
trelm: ov_sys_putusb("m4",(1,1,1,.,1,0,1,1,9),E)
trelm: R=.; S=.; ov_sys_getusb("m4",R,S); R
* headers that do not describe their data are refused and nothing is made
trelm: ov_sys_putusb("bad",(3,1,1,.,1,0,1,1,-1,9),E)
trelm: ov_sys_putusb("bad",(0,1,1,.,1,0,1,1,-1,9),E)
trelm: ov_sys_putusb("bad",(2,1,1,0,1,0,1,1,-1,9),E)
trelm: ov_sys_putusb("bad",(2,1,1,.,1,0,1,1,-1,9),"x")
trelm: ov_sys_putusb("bad",(2,1,1,.,4,0,1,1,-1,9),E)
trelm: ov_sys_putusb("bad",(2,1,1,.,1,0,1,2,-1,9),E)
trelm: ov_sys_putusb("bad",(2,1,1,.,1,0,-1,1,-1,9),E)
trelm: ov_sys_putusb("bad",(2,1,1,.,1,0,32768,0,-1),E)
trelm: ov_sys_putusb("bad",(2,1,1,.,1,0,65537,1,-1,9),E)
trelm: ov_sys_putusb("bad",(2,1,1,.,1,0,1,1,40000,9),E)
trelm: ov_sys_putusb("bad",(2,2,1,.,2,0,2,3,-1,1,2,3),E)
trelm: ov_sys_putusb("bad",(2,3,1,.,3,2,2,2,-1,1,0,7,0,1,5),E)
trelm: ov_sys_putusb("bad",(2,3,1,.,3,2,2,2,-1,0,1,7,0,1,5),E)
trelm: ov_sys_putusb("bad",(2,3,1,.,3,1,2,2,-1,2,0,7),E)
trelm: ov_sys_putusb("bad",(2,3,1,.,3,1,2,2,-1,0,-1,7),E)
trelm: ov_sys_putusb("bad",(2,3,1,.,3,1,2,2,-1,.,0,7),E)
trelm: ov_sys_putusb("bad",(2,3,1,.,3,3,2,2,-1,0,0,7,0,1,5),E)
trelm: ov_sys_putusb("bad",(2,3,1,.,3,5,2,2,-1,0,0,1,0,1,1,1,0,1,1,1,1,1,0,0),E)
trelm: ov_sys_putusb("bad",(2,3,1,.,3,0,0,0),E)
trelm: R=.; S=.; ov_sys_getusb("bad",R,S)
* e() matrices: a real one read, put under a new name and listed
program define mk_e, eclass
    matrix m = (3,4\5,6)
    ereturn matrix m = m
end
mk_e
trelm: R=.; S=.; ov_sys_getematrix("e(m)",R,S); R
trelm: ov_sys_putematrix("e(m2)",R,S)
matrix list e(m2), noheader
trelm: R2=.; S2=.; ov_sys_getematrix("e(m2)",R2,S2); R2==R
trelm: ov_sys_putematrix("e(m2)",R,S)
trelm: ov_sys_putematrix("m3",R,S)
trelm: ov_sys_putematrix("e(m3)",(2,1,9,.,1,0,1,1,-1,9),E)
trelm: R=.; S=.; ov_sys_getematrix("m",R,S), ov_sys_getematrix("e()",R,S), ov_sys_getematrix("e(nosuch)",R,S)
