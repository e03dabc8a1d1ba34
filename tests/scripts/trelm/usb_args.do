* the name is a string scalar; R and S are matrices
trelm: R=.; S=.
trelm: ov_sys_getusb(1,R,S)
trelm: ov_sys_getusb(("a","b"),R,S)
trelm: ov_sys_getusb(&R,R,S)
* R is a real row and S a string row
trelm: ov_sys_putusb("a",(1\2\3\4),J(1,0,""))
trelm: ov_sys_putusb("a",("1","2","3","4"),J(1,0,""))
trelm: ov_sys_putusb("a",(1,2,3,4),J(2,1,""))
trelm: ov_sys_putusb("a",(1,2,3,4),(1,2))
trelm: ov_sys_putusb("a",(1,2,3),J(1,0,""))
trelm: ov_sys_putematrix("e(a)",(1,2,3),J(1,0,""))
trelm: ov_sys_getematrix(1,R,S)
