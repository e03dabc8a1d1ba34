* lists of names
trelm: ov_sys_putusb("n9",(1,2,9,.),("ab","cd"))
trelm: R=.; S=.; ov_sys_getusb("n9",R,S); R; S
trelm: ov_sys_putusb("n9b",(1,3,9,.),("ab","cd"))
trelm: ov_sys_putusb("n9b",(1,1,9,.),"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx")
trelm: ov_sys_putusb("n9b",(1,1,9,.),"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx")
trelm: ov_sys_putusb("n9z",(1,2,9,.),("x","y"+char(0)+"z"))
trelm: R=.; S=.; ov_sys_getusb("n9z",R,S)
* raw bytes: the length, the size and the text agree
trelm: ov_sys_putusb("r10",(1,3,10,3),"abc")
trelm: R=.; S=.; ov_sys_getusb("r10",R,S); R; S
trelm: ov_sys_putusb("r10b",(1,3,10,4),"abc")
trelm: ov_sys_putusb("r10b",(1,4,10,4),"abc")
* short integers
trelm: ov_sys_putusb("s11",(1,6,11,6,-5,7,32767),J(1,0,""))
trelm: R=.; S=.; ov_sys_getusb("s11",R,S); R
trelm: ov_sys_putusb("s11b",(1,5,11,5,-5,7),J(1,0,""))
trelm: ov_sys_putusb("s11b",(1,4,11,4,-5,32768),J(1,0,""))
trelm: ov_sys_putusb("s11b",(1,4,11,4,-5),J(1,0,""))
* a small real array
trelm: ov_sys_putusb("a12",(1,2,12,120,1.5,-2.5),J(1,0,""))
trelm: R=.; S=.; ov_sys_getusb("a12",R,S); R
trelm: ov_sys_putusb("a12b",(1,16,12,120,J(1,16,0)),J(1,0,""))
trelm: ov_sys_putusb("a12b",(1,2,12,119,1,2),J(1,0,""))
* a single integer
trelm: ov_sys_putusb("i13",(1,1,13,4,42),J(1,0,""))
trelm: R=.; S=.; ov_sys_getusb("i13",R,S); R
trelm: ov_sys_putusb("i13b",(1,1,13,4,.),J(1,0,""))
trelm: ov_sys_putusb("i13b",(1,2,13,4,1),J(1,0,""))
* rule lists come back in format 2 with empty texts
trelm: ov_sys_putusb("r17",(1,2,17,.,0.5,3,1,0,1.5,.,0,1),("x","L","y",""))
trelm: R=.; S=.; ov_sys_getusb("r17",R,S); R; cols(S), S==J(1,4,"")
trelm: ov_sys_putusb("r17b",R,S)
trelm: R2=.; S2=.; ov_sys_getusb("r17b",R2,S2); R2==R
trelm: ov_sys_putusb("r17c",(3,0,17,.),J(1,0,""))
trelm: ov_sys_putusb("r17c",(2,1,17,.,1,1,1),("",""))
trelm: ov_sys_putusb("r17c",(1,1,17,.,1,1,1,1),("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",""))
trelm: ov_sys_putusb("r17c",(1,1,17,.,1,1,1,1),("x","L.L.L.L.L.L.L.L.L.L."))
trelm: R=.; S=.; ov_sys_getusb("r17c",R,S)
* blocks whose commands have not landed, and subtypes with no layout
trelm: ov_sys_putusb("o14",(1,0,14,.),J(1,0,""))
trelm: ov_sys_putusb("o16",(1,0,16,.),J(1,0,""))
trelm: ov_sys_putusb("o18",(1,0,18,.),J(1,0,""))
trelm: ov_sys_putusb("o19",(1,0,19,.),J(1,0,""))
trelm: ov_sys_putusb("o21",(1,0,21,.),J(1,0,""))
trelm: ov_sys_putusb("o0",(1,0,.,.),J(1,0,""))
