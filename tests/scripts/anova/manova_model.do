* The saved multivariate models in the matrix language's vector form. A
* version-10 model of two dependent variables and one factor of three
* levels is made, read back, refused under its own name, and read from its
* big-endian form; the current form reads back the same way. Then records
* are refused whose term has too many members, a level count that does
* not fit its length, a member or design column outside the model, level
* records that do not add up to the columns, counts that disagree with the
* strings, a short vector, and newer or older formats.
trelm
t = char((41,0,0,0, 255,255,255,255, 0,0, 1, 3,0, 0, 0,0, 0, 3,0, 1,0, 0,0,128,63, 4,0, 2,0, 0,0,0,64, 5,0, 3,0, 0,0,64,64, 0,0,0,0))
R = (1, 4, 16, ., 2, 1, 2, 45, 2, 2, 1, 1, 1, 3, 3, 9, 1, 1, 1, 1, 0, 45, 400, 5, 10/3)
S = (char((3,0)), char(0), t, char((1,0,2,0)))
ov_sys_putusb("mv1", R, S)
R2 = .; S2 = .
ov_sys_getusb("mv1", R2, S2)
(cols(R2), R2 == R, S2 == S)
ov_sys_putusb("mv1", R, S)
tb = char((0,0,0,41, 255,255,255,255, 0,0, 1, 0,3, 0, 0,0, 0, 0,3, 0,1, 63,128,0,0, 0,4, 0,2, 64,0,0,0, 0,5, 0,3, 64,64,0,0, 0,0,0,0))
Rb = R
Rb[5] = 1
ov_sys_putusb("mv2", Rb, (char((0,3)), char(0), tb, char((0,1,0,2))))
R3 = .; S3 = .
ov_sys_getusb("mv2", R3, S3)
(R3 == R, S3 == S)
z = char((42,0,0,0, 255,255,255,255, 0,0, 1, 3,0, 0, 0,0, 0, 0, 2,0, 1,0, 0,0,128,63, 3,0, 2,0, 0,0,0,64, 4,0, 3,0, 0,0,64,64, 0,0,0,0))
Rz = (2, 4, 19, ., 2, 1, 2, 46, 2, 2, 1, 1, 1, 3, 3, 9, 1, 0, 1, 0, 0, 46, 400, 5, 10/3)
Sz = (char((3,0)), char(2), z, char((1,0,2,0)))
ov_sys_putusb("zmv", Rz, Sz)
R4 = .; S4 = .
ov_sys_getusb("zmv", R4, S4)
(cols(R4), R4[1], R4[3], R4 == Rz, S4 == Sz)
bad = J(1, 5, "")
bad[1] = char((41,0,0,0, 255,255,255,255, 0,0, 9, 3,0, 0, 0,0, 0, 3,0, 1,0, 0,0,128,63, 4,0, 2,0, 0,0,0,64, 5,0, 3,0, 0,0,64,64, 0,0,0,0))
bad[2] = char((41,0,0,0, 255,255,255,255, 0,0, 1, 4,0, 0, 0,0, 0, 3,0, 1,0, 0,0,128,63, 4,0, 2,0, 0,0,0,64, 5,0, 3,0, 0,0,64,64, 0,0,0,0))
bad[3] = char((41,0,0,0, 255,255,255,255, 0,0, 1, 3,0, 0, 1,0, 0, 3,0, 1,0, 0,0,128,63, 4,0, 2,0, 0,0,0,64, 5,0, 3,0, 0,0,64,64, 0,0,0,0))
bad[4] = char((41,0,0,0, 255,255,255,255, 0,0, 1, 3,0, 0, 0,0, 0, 3,0, 1,0, 0,0,128,63, 4,0, 2,0, 0,0,0,64, 6,0, 3,0, 0,0,64,64, 0,0,0,0))
bad[5] = char((41,0,0,0, 2,0,0,0, 0,0, 1, 3,0, 0, 0,0, 0, 3,0, 1,0, 0,0,128,63, 4,0, 2,0, 0,0,0,64, 5,0, 3,0, 0,0,64,64, 0,0,0,0))
for (i = 1; i <= 5; i++) printf("%f ", ov_sys_putusb("bad" + strofreal(i), R, (S[1], S[2], bad[i], S[4])))
printf("\n")
Rc = R
Rc[2] = 5
Rc[14] = 4
ov_sys_putusb("bad6", Rc, S)
Rd = R
Rd[9] = 3
ov_sys_putusb("bad7", Rd, S)
ov_sys_putusb("bad8", R[1..22], S)
ov_sys_putusb("bad9", R, (S[1], S[2], S[3], char((1,0))))
Rv = R
Rv[1] = 2
ov_sys_putusb("bad10", Rv, S)
Rv = Rz
Rv[1] = 3
ov_sys_putusb("bad11", Rv, Sz)
Rv[1] = 1
ov_sys_putusb("bad12", Rv, Sz)
end
