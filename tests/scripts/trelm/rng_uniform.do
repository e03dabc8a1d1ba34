* The same generator state gives the same draws in both languages
set obs 6
set seed 42
generate double u = runiform()
generate double k = runiformint(1, 6)
trelm: rseed(42); u = runiform(6,1); u == ov_data(.,"u")
trelm: runiformint(6,1,1,6) == ov_data(.,"k")
set rng kiss32
set seed 7
generate double v = runiform()
trelm: rseed(7); runiform(2,3) == rowshape(ov_data(.,"v"),2)
trelm: rseed_kiss32(7); runiform_kiss32(6,1) == ov_data(.,"v")
trelm: rseed(7); uniform(6,1) == ov_data(.,"v")
set rng default
* The twins ignore the setting; the plain forms follow it (MT64 by default)
trelm: rseed_mt64(3); a = runiform_mt64(1,4); rseed_mt64(3); runiform(1,4) == a
trelm: rseed_kiss32(3); a = runiform_kiss32(1,4); rseed_kiss32(3); runiform(1,4) == a
* Seeds: the absolute value, rounded, and missing as the largest seed
trelm: rseed(-5); a = runiform(1,3); rseed(5); runiform(1,3) == a
trelm: rseed(2.5); a = runiform(1,3); rseed(3); runiform(1,3) == a
trelm: rseed(.); a = runiform(1,3); rseed(2147483647); runiform(1,3) == a
trelm: rseed(1,2)
trelm: rseed((1,2))
trelm: rseed(&rseed())
* State texts: the whole state round-trips; a damaged text changes nothing
trelm: rngstate() == c("rngstate")
trelm: rseed(12345); ov_global("S", rngstate())
display strlen("$S"), substr("$S",1,3)
trelm: rseed("$S"); b = rnormal(1,3,0,1); rseed("$S"); rnormal(1,3,0,1) == b
global T = substr("$S",1,100) + cond(substr("$S",101,1)=="0", "1", "0") + substr("$S",102,.)
trelm: rseed("$T")
global T = substr("$S",1,5010)
trelm: rseed("$T")
trelm: rseed("$S" + "0")
global T = strupper("$S")
trelm: rseed("$T")
global T = substr("$S",1,4994) + "0002" + substr("$S",4999,.)
trelm: rseed(1); ov_global("A", rngstate())
trelm: rseed("$T")
trelm: rngstate() == "$A"
trelm: rseed_kiss32(99); s = rngstate_kiss32(); a = runiform_kiss32(1,3); rseed_kiss32(s); runiform_kiss32(1,3) == a
trelm: ov_global("K", rngstate_kiss32())
display strlen("$K"), substr("$K",1,1)
* Shapes and counts
trelm: rseed(1); x = runiform(2,3); rows(x), cols(x), (x :> 0) == J(2,3,1), (x :< 1) == J(2,3,1)
trelm: rows(runiform(0,3)), cols(runiform(0,3)), rows(uniform(2.9,1))
trelm: runiform(-1,3)
trelm: runiform(.,3)
trelm: runiform(1,"a")
trelm: runiform((1,2),3)
trelm: runiform(1,2,3)
* The two-parameter forms: the parameter grid tiled r x c times
trelm: runiform(1,1,2,1), runiform(1,1,1,1), runiform(1,1,.,1), runiformint(1,1,3,3), runiformint(1,1,2,1)
trelm: rseed(1); u = runiform(1,8); rseed(1); x = runiform(2,2,(0\10),(1\11)); abs(x - (u[1..2] \ u[5..6] :+ 10 \ u[3..4] \ u[7..8] :+ 10)) :< 1e-13
trelm: rseed(1); x = runiformint(2,2,(1,10),20); rows(x), cols(x)
trelm: (x[.,(1,3)] :>= 1) == J(2,2,1), (x[.,(2,4)] :>= 10) == J(2,2,1), (x :<= 20) == J(2,4,1)
trelm: runiformint(1,1,(1,2),(3,4,5))
* Raw generator output
trelm: rseed(42); b = mt64bits(1,2); ov_global("B", b[2]); eltype(b)
trelm: rows(b), cols(b)
display strlen("$B"), strlen(subinstr(subinstr("$B","0","",.),"1","",.))
trelm: rseed_kiss32(42); b = kiss32bits(2.5,1); ov_global("B", b[2]); rows(b)
display strlen("$B"), strlen(subinstr(subinstr("$B","0","",.),"1","",.))
trelm: mt64bits(0,1)
trelm: kiss32bits(1,"a")
