* summarize reads a column a block of 512 observations at a time, in place
* where the store keeps a double column's values side by side, and sums the
* blocks in observation order whatever thread took them: the counts, sums,
* means, variances and extremes come out exact across the edges of blocks,
* of segments (1m segments of 8-byte records: observations 131,071 and
* 131,072 lie in different ones, inside one block) and of the runs of
* blocks between polls for Break (past observation 524,288), with missing
* values, if and in
_dsasys restart 1048576
_dsasys Nmax 600001
set obs 600000
generate double x = 1e9 + _n / 1024
_dsasys width 8
replace x = . if mod(_n, 1000) == 0
replace x = .b in 131000/131100
replace x = 5 in 131071
replace x = 2e9 in 524289
summarize x
display r(N) " " %21.17g r(mean) " " %21.15g r(Var) " " %21.17g r(sum)
display %21.17g r(min) " " %21.17g r(max)
summarize x if mod(_n, 3) == 1 in 130000/530000
display r(N) " " %21.17g r(mean) " " %21.15g r(Var) " " %21.17g r(sum)
summarize x in 131072/524288, meanonly
display r(N) " " %21.17g r(mean) " " %21.17g r(sum) " " %21.17g r(min) " " %21.17g r(max)
* a block with no value counted, and one value alone
summarize x in 131001/131100
summarize x in 131071
* weights, and variables of other types beside it, are read by blocks
generate w = mod(_n, 4)
generate float f = _n / 8
generate int i = mod(_n, 2000) - 1000
summarize x f i [fw=w] if mod(_n, 7) != 3
display r(N) " " %21.17g r(mean) " " %21.17g r(Var) " " %21.17g r(sum)
summarize x f i [aw=w] in 100000/550000
display r(N) " " %21.17g r(sum_w) " " %21.17g r(mean) " " %21.17g r(Var)
