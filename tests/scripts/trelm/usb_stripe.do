* a coefficient stripe eq1:x eq2:y with outcome values, labels and means
trelm: E = J(1,0,"")
trelm: ov_sys_putusbstripe("s1",(4,2,15,.,2,1,.,2,3,10,0.5,0.25),("[eq1]x","[eq2]y","first","_"))
trelm: R=.; S=.; ov_sys_getusbstripe("s1",R,S); R; S
* put under a new name and read again: the same pair
trelm: ov_sys_putusbstripe("s2",R,S)
trelm: R2=.; S2=.; ov_sys_getusbstripe("s2",R2,S2); (R2==R, S2==S)
trelm: ov_sys_putusb("s3",R,S)
trelm: R3=.; S3=.; ov_sys_getusbstripe("s3",R3,S3); (R3==R, S3==S)
* a stripe without equations, an error term and an omitted name
trelm: ov_sys_putusbstripe("s4",(4,3,15,.,1,.,1,3,.,2,3),("[_]x","[_]o.z","[_]e.u","_","_","_"))
trelm: R=.; S=.; ov_sys_getusbstripe("s4",R,S); R; S
* factor levels carry a mean and a sum of weights, an interaction cell
* its own and each factor member's level: the pair reads back the same, and
* a vector of another length makes nothing
trelm: ov_sys_putusbstripe("s5",(4,3,15,.,1,.,2,10,10,.4,4,.3,3,.5,5,.7,7,2.5),("[_]1b.a","[_]2.a#1b.b","[_]x","_","_","_"))
trelm: R=.; S=.; ov_sys_getusbstripe("s5",R,S); R; S
trelm: ov_sys_putusbstripe("s6",(4,3,15,.,1,.,2,9,10,.4,4,.3,3,.5,5,.7,7),("[_]1b.a","[_]2.a#1b.b","[_]x","_","_","_"))
* older formats: names as given; format 1 of "_bn" takes each name as an equation
trelm: ov_sys_putusbstripe("f1",(1,2,15,.),("a:x","b:y"))
trelm: R=.; S=.; ov_sys_getusbstripe("f1",R,S); R; S
trelm: ov_sys_putusbstripe("f2",(2,2,15,.,1,7),("x","y"))
trelm: R=.; S=.; ov_sys_getusbstripe("f2",R,S); R; S
trelm: ov_sys_putusbstripe("_bn",(1,2,15,.),("eq1","eq2"))
trelm: R=.; S=.; ov_sys_getusbstripe("_bn",R,S); R; S
* an existing stripe, newer formats and pairs that do not hold together create nothing
trelm: ov_sys_putusbstripe("s1",(1,0,15,.),E), ov_sys_putusb("s1",(1,0,15,.),E)
trelm: ov_sys_putusbstripe("bad",(5,0,15,.),E), ov_sys_putusbstripe("bad",(.,0,15,.),E)
trelm: ov_sys_putusbstripe("bad",(0,0,15,.),E), ov_sys_putusbstripe("bad",(1,0,15,1),E)
trelm: ov_sys_putusbstripe("bad",(1,-1,15,.),E), ov_sys_putusbstripe("bad",(1,1,15,.),E)
trelm: ov_sys_putusbstripe("bad",(1,0,15,.,0),E), ov_sys_putusbstripe("bad",(2,1,15,.,2,1),"x")
trelm: ov_sys_putusbstripe("bad",(3,1,15,.,1,.,3,2,.,1),"x"), ov_sys_putusbstripe("bad",(3,1,15,.,1,.,1.5,2,.,1),"x")
trelm: ov_sys_putusbstripe("bad",(3,1,15,.,1,.,1,3,.,1),"x"), ov_sys_putusbstripe("bad",(3,1,15,.,1,.,1,1.5,.,1),"x")
trelm: ov_sys_putusbstripe("bad",(4,1,15,.,1,.,1,2,.,1),"x"), ov_sys_putusbstripe("bad",(3,1,15,.,1,.,1,2,.,1),"x y")
trelm: ov_sys_putusbstripe("bad",(4,1,15,.,1,.,1,2,.,1),("x",200*"ab")), ov_sys_putusbstripe("bad",(3,1,15,.,1,.,1,2,.,1),"[eqx")
trelm: ov_sys_putusbstripe("bad",(1,0,13,.),E)
trelm: R=.; S=.; ov_sys_getusbstripe("bad",R,S), ov_sys_getusb("s1",R,S); (cols(R), cols(S))
* a kept set is no stripe
trelm: ov_sys_putusb("lab",(1,0,20,.,1,1),"one")
trelm: ov_sys_getusbstripe("lab",R,S)
