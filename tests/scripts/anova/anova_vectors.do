* The anova model saved for the matrix language: what is read puts back
* and reads again the same; a damaged vector form is refused and nothing
* is made.
set obs 12
gen n = _n
gen a = 1+(n>6)
gen b = 1+mod(n-1,3)
gen y = mod(7*n,11)
quietly _anova10 y a b a*b
trelm: R=.; S=.; ov_sys_getusb("anova",R,S); R[(1,2,3,5,6,7,12,13,14,15,16,17)]; strlen(S)
trelm: ov_sys_putusb("an2",R,S)
trelm: R2=.; S2=.; ov_sys_getusb("an2",R2,S2); (R2==R, S2==S)
* a later version, a wrong coefficient count, a term list cut short, a
* first term whose length is wrong, a cell whose column is past the design
trelm: R2 = R; R2[1] = 2; ov_sys_putusb("bad", R2, S)
trelm: R2 = R; R2[2] = R[2]+1; ov_sys_putusb("bad", R2, S)
trelm: S2 = S; S2[4] = substr(S[4],1,strlen(S[4])-4); R2 = R; R2[7] = strlen(S2[4]); ov_sys_putusb("bad", R2, S2)
trelm: S2 = S; S2[4] = char(65) + substr(S[4],2,.); ov_sys_putusb("bad", R, S2)
trelm: S2 = S; S2[4] = substr(S[4],1,14+3) + char(99) + substr(S[4],19,.); ov_sys_putusb("bad", R, S2)
trelm: R3=.; S3=.; ov_sys_getusb("bad",R3,S3)
