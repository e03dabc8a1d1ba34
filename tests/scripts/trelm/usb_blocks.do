* a name with no block: R and S come back empty, the code is 111
trelm: R=.; S=.; ov_sys_getusb("nosuch",R,S); cols(R)
trelm: orgtype(R); eltype(S); orgtype(S)
* the regression block: a newer format, a short vector, an older format
trelm: ov_sys_putusb("b2",(2,296,2,.,J(1,31,0)),("",""))
trelm: ov_sys_putusb("b2",(1,296,2,.,J(1,26,0)),("",""))
trelm: ov_sys_putusb("b2",(0,296,2,.,J(1,27,0)),("",""))
trelm: ov_sys_putusb("b2",(1,296,2,.,J(1,27,0)),("regress"))
trelm: R=.; S=.; ov_sys_getusb("b2",R,S); cols(R)
* bounded counts become 0 when missing or too large; integers truncate
trelm: R=(1,296,2,.,J(1,13,2.5),-7,.,2147483621,3.9,-4.9,5,J(1,8,255)); S=("regress","y")
trelm: ov_sys_putusb("reg",R,S)
trelm: R2=.; S2=.; ov_sys_getusb("reg",R2,S2)
trelm: (R2[18], R2[19], R2[20], R2[21], R2[22], R2[23], R2[31])
trelm: S2
* putting over an existing block changes nothing
trelm: ov_sys_putusb("reg",(1,296,2,.,J(1,27,0)),("other",""))
trelm: R3=.; S3=.; ov_sys_getusb("reg",R3,S3); (R3==R2, S3==S2)
* what was read puts back and reads again the same
trelm: ov_sys_putusb("reg2",R2,S2)
trelm: R3=.; S3=.; ov_sys_getusb("reg2",R3,S3); (R3==R2, S3==S2)
* integers that do not fit their field are refused and nothing is made
trelm: ov_sys_putusb("bad",(1,296,2,.,J(1,13,0),0,0,0,.,0,0,J(1,8,0)),("",""))
trelm: ov_sys_putusb("bad",(1,296,2,.,J(1,13,0),0,0,0,2147483648,0,0,J(1,8,0)),("",""))
trelm: ov_sys_putusb("bad",(1,296,2,.,J(1,13,0),0,0,0,0,0,0,J(1,7,0),256),("",""))
trelm: ov_sys_putusb("bad",(1,296,2,.,J(1,13,0),0,0,0,0,0,0,J(1,7,0),-1),("",""))
trelm: ov_sys_putusb("bad",(1,.,2,.,J(1,27,0)),("",""))
trelm: R=.; S=.; ov_sys_getusb("bad",R,S)
* the other fixed layouts
trelm: ov_sys_putusb("b3",(1,512,3,.,J(1,40,1)),("a","b","c","d"))
trelm: R=.; S=.; ov_sys_getusb("b3",R,S); (cols(R), R[5], R[44]); S
trelm: ov_sys_putusb("b4",(1,840,4,.,-12),J(1,0,""))
trelm: R=.; S=.; ov_sys_getusb("b4",R,S); R
trelm: ov_sys_putusb("b6",(1,48,6,.,0.5,1,2,3,4,5,6,7),J(1,0,""))
trelm: R=.; S=.; ov_sys_getusb("b6",R,S); R
trelm: ov_sys_putusb("b7",(1,808,7,.,J(1,100,-1.25),9),J(1,0,""))
trelm: R=.; S=.; ov_sys_getusb("b7",R,S); (cols(R), R[104], R[105])
trelm: ov_sys_putusb("b8",(1,240,8,.,J(1,4,1),.,J(1,11,2),J(1,12,3)),"labels")
trelm: R=.; S=.; ov_sys_getusb("b8",R,S); (cols(R), R[9], R[10], R[32]); S
* the text of subtype 5 keeps at most 128 bytes
trelm: t = "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
trelm: ov_sys_putusb("b5",(1,164,5,.,3,4,5,6,7),t)
trelm: R=.; S=.; ov_sys_getusb("b5",R,S); R
trelm: S==t, S=="xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
