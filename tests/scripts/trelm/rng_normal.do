* Normal draws: the same kernel and stream as the expression language
set obs 1000
generate double z = .
trelm: rseed(42); ov_store(1::3,"z",rnormal(3,1,0,1))
display %20.16f z[1] _n %20.16f z[2] _n %20.16f z[3]
set seed 42
display %15.12f rnormal()
set seed 2026
scalar a = rnormal()
trelm: rseed(2026); rnormal(1,1,0,1) == ov_numscalar("a")
set seed 11
replace z = rnormal()
generate double w = rnormal(5, 3)
trelm: rseed(11); x = rnormal(1000,1,0,1); y = rnormal(1000,1,5,3); x == ov_data(.,"z"), y == ov_data(.,"w")
* one call draws block row by block row, parameter cell by cell
trelm: rseed(11); x = rnormal(2,2,(0\5),(1\3)); z = ov_data(.,"z"); w = ov_data(.,"w")
trelm: x[1,.] == z[1..2]', x[3,.] == z[3..4]'
set seed 11
generate double v = rnormal()
replace v = 5 + 3*v in 5/8
trelm: x[2,.] == ov_data(5::6,"v")', x[4,.] == ov_data(7::8,"v")'
* summaries of a sample pin the whole stream, the wedges included
summarize z w
* the generator-bound twins
set rng kiss32
set seed 5
generate double k = rnormal()
trelm: rseed_kiss32(5); rnormal_kiss32(1000,1,0,1) == ov_data(.,"k")
trelm: rseed(5); rnormal(1000,1,0,1) == ov_data(.,"k")
set rng default
trelm: rseed_mt64(9); a = rnormal_mt64(1,4,0,1); rseed(9); rnormal(1,4,0,1) == a
* degenerate and invalid parameters give m or missing cells
trelm: rnormal(1,5,3,0) == J(1,5,3)
trelm: rnormal(2,3,(0,10),0) == J(2,3,(0,10))
trelm: rnormal(1,1,(0,.,0),(-1,1,.))
* shapes
trelm: x = rnormal(2,3,(0\10),(1,2)); rows(x), cols(x)
trelm: rows(rnormal(0,3,0,1)), cols(rnormal(0,3,0,1)), rows(rnormal(2.9,1,0,1))
trelm: rnormal(-1,1,0,1)
trelm: rnormal(1,-1,0,1)
trelm: rnormal(.,1,0,1)
trelm: rnormal((1,2),1,0,1)
trelm: rnormal(1,1,(0,1),(1,2,3))
trelm: rnormal(1,1,0,"a")
trelm: rnormal(2^30,0,(0\1),1)
trelm: rnormal(1,2^31-1,0,(1,2))
trelm: rows(rnormal(1,1,J(0,1,.),1)), rows(rnormal(1,1,J(0,1,.),(1,2)))
* Blocks and single draws continue one stream: the first and last values
* of blocks about the sizes the draws go in, the state after them, and
* long runs that reach the wedges and the tail, under each generator
set rng default
set seed 12345
trelm: x = rnormal(343,3,0,1); y = rnormal(1,1,0,1); z = rnormal(7,1,2,3); w = rnormal(8,1,2,3)
trelm: printf("%21.17g %21.17g %21.17g %21.17g %21.17g\n", x[1,1], x[343,3], y, z[7], w[8]); hash1(rngstate())
trelm: x = rnormal(1e5,1,0,1); printf("%21.17g %21.17g\n", sum(x), sum(x:*x)); sum(abs(x):>3.875), hash1(rngstate())
set rng kiss32
set seed 12345
trelm: x = rnormal(343,3,0,1); y = rnormal(1,1,0,1); z = rnormal(7,1,2,3); w = rnormal(8,1,2,3)
trelm: printf("%21.17g %21.17g %21.17g %21.17g %21.17g\n", x[1,1], x[343,3], y, z[7], w[8]); hash1(rngstate())
trelm: x = rnormal(1e5,1,0,1); printf("%21.17g %21.17g\n", sum(x), sum(x:*x)); sum(abs(x):>3.875), hash1(rngstate())
* the older KISS32 codes: three words for the bits (code 4), one (code 1)
version 12
set seed 12345
trelm: x = rnormal(1000,1,0,1); printf("%21.17g %21.17g\n", sum(x), x[1000]); hash1(rngstate())
version 11
set seed 12345
trelm: x = rnormal(1000,1,0,1); printf("%21.17g %21.17g\n", sum(x), x[1000]); hash1(rngstate())
* the oldest generator's uniforms beside the bits of the newer ones
version 3.1
trelm: x = rnormal(300,2,0,1); printf("%21.17g %21.17g\n", sum(x), x[300,2]); hash1(rngstate_kiss32()), hash1(rngstate_mt64())
version 14.2
set rng default
* the twins, and a parameter cell drawn whole
trelm: rseed_kiss32(3); x = rnormal_kiss32(400,2,0,1); rseed_mt64(3); y = rnormal_mt64(400,2,-1,.5)
trelm: printf("%21.17g %21.17g\n", sum(x), sum(y)); hash1(rngstate_kiss32()), hash1(rngstate_mt64())
