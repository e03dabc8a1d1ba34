* value-label sets kept with estimation results
trelm: ov_sys_putusb("lab",(1,0,20,.,3,2,1,.a),("two","one","missing a"))
trelm: R=.; S=.; ov_sys_getusbvlab("lab",R,S); R; S
trelm: ov_sys_putusbvlab("lab2",R,S)
trelm: R2=.; S2=.; ov_sys_getusbvlab("lab2",R2,S2); (R2==R, S2==S)
* an empty text adds no label
trelm: ov_sys_putusbvlab("lab3",(1,0,20,.,2,5,6),("","six"))
trelm: R=.; S=.; ov_sys_getusbvlab("lab3",R,S); R; S
* existing sets, newer formats and values that cannot carry a label
trelm: ov_sys_putusbvlab("lab",(1,0,20,.,0),J(1,0,""))
trelm: ov_sys_putusb("lab",(1,0,20,.,0),J(1,0,""))
trelm: ov_sys_putusbvlab("bad",(2,0,20,.,0),J(1,0,""))
trelm: ov_sys_putusbvlab("bad",(0,0,20,.,0),J(1,0,""))
trelm: ov_sys_putusbvlab("bad",(1,0,20,.,1,1.5),"x")
trelm: ov_sys_putusbvlab("bad",(1,0,20,.,1,.),"x")
trelm: ov_sys_putusbvlab("bad",(1,0,20,.,2,1),"x")
trelm: ov_sys_putusbvlab("bad",(1,0,20,1,1,1),"x")
trelm: ov_sys_putusbvlab("bad",(1,0,13,.,1,1),"x")
trelm: R=.; S=.; ov_sys_getusbvlab("bad",R,S), ov_sys_getusbvlab("lab",R,S)
* the kinds are apart: a kept set is no block and a block no set
trelm: ov_sys_putusb("i13",(1,1,13,4,42),J(1,0,""))
trelm: R=.; S=.; ov_sys_getusb("lab",R,S), ov_sys_getusbvlab("i13",R,S)
