* The saved anova model in the matrix language's vector form: a valid
* model of one term with two cells is created, read back, and read back
* again from its big-endian form. Then it is refused when a term's length
* does not fit its variables and cells, when it has no variables, when a
* variable position, an error-term link or a design column lies outside the
* model, when an operator follows the last variable, when the list does not
* end, for a newer version, for a length value other than the columns plus
* the constant, and for strings of the wrong length.
trelm
R = (1, 3, 14, ., 2, 1, 37, 0, 1, 1, 1, 1, 2, 1, 1, 1, 1, 0, 37, 400)
t = char((33,0,0,0, 255,255,255,255, 0,0, 1, 2,0, 0, 0,0, 0, 2,0, 1,0, 0,0,128,63, 3,0, 2,0, 0,0,0,64, 0,0,0,0))
S = ("y", char((0,0)), char(0), t)
ov_sys_putusb("aov1", R, S)
R2 = J(0, 0, .)
S2 = J(0, 0, "")
ov_sys_getusb("aov1", R2, S2)
R2
S2 == S
R3 = R2
R3[5] = 1
S3 = ("y", char((0,0)), char(0), char((0,0,0,33, 255,255,255,255, 0,0, 1, 0,2, 0, 0,0, 0, 0,2, 0,1, 63,128,0,0, 0,3, 0,2, 64,0,0,0, 0,0,0,0)))
ov_sys_putusb("aov2", R3, S3)
R4 = J(0, 0, .)
S4 = J(0, 0, "")
ov_sys_getusb("aov2", R4, S4)
S4 == S
ov_sys_putusb("aov1", R, S)
bad = J(1, 7, "")
bad[1] = char((34,0,0,0, 255,255,255,255, 0,0, 1, 2,0, 0, 0,0, 0, 2,0, 1,0, 0,0,128,63, 3,0, 2,0, 0,0,0,64, 0,0,0,0))
bad[2] = char((33,0,0,0, 255,255,255,255, 0,0, 0, 2,0, 0, 0,0, 0, 2,0, 1,0, 0,0,128,63, 3,0, 2,0, 0,0,0,64, 0,0,0,0))
bad[3] = char((33,0,0,0, 255,255,255,255, 0,0, 1, 2,0, 0, 1,0, 0, 2,0, 1,0, 0,0,128,63, 3,0, 2,0, 0,0,0,64, 0,0,0,0))
bad[4] = char((33,0,0,0, 1,0,0,0, 0,0, 1, 2,0, 0, 0,0, 0, 2,0, 1,0, 0,0,128,63, 3,0, 2,0, 0,0,0,64, 0,0,0,0))
bad[5] = char((33,0,0,0, 255,255,255,255, 0,0, 1, 2,0, 0, 0,0, 0, 2,0, 1,0, 0,0,128,63, 9,0, 2,0, 0,0,0,64, 0,0,0,0))
bad[6] = char((33,0,0,0, 255,255,255,255, 0,0, 1, 2,0, 0, 0,0, 1, 2,0, 1,0, 0,0,128,63, 3,0, 2,0, 0,0,0,64, 0,0,0,0))
bad[7] = char((33,0,0,0, 255,255,255,255, 0,0, 1, 2,0, 0, 0,0, 0, 2,0, 1,0, 0,0,128,63, 3,0, 2,0, 0,0,0,64, 1,0,0,0))
for (i = 1; i <= 7; i++) printf("%f ", ov_sys_putusb("bad" + strofreal(i), R, ("y", char((0,0)), char(0), bad[i])))
printf("\n")
Rv = R
Rv[1] = 2
Rm = R
Rm[2] = 2
ov_sys_putusb("bad8", Rv, S)
ov_sys_putusb("bad9", Rm, S)
ov_sys_putusb("bad10", R, ("y", char(0), char(0), t))
end
