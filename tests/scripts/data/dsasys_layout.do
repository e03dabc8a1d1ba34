* _dsasys on a dataset with data: the limits and layout it reports and
* posts, the changes it refuses, and the values kept when the layout moves
_dsasys query tune
display r(K_max) " " c(maxvar) " " r(N_max) " " r(niceness) " " r(waitsecs)
* only the part asked for posts: r(S) belongs to the data part
display r(S)
_dsasys Kmax 500
display c(maxvar) " " r(K_max)
_dsasys Kmax 120
* the limits change only while the dataset is empty
_dsasys Nmax 300001
set obs 1000
generate double x = _n
_dsasys query data
display r(_N_) " " r(lrec) " " r(S) " " r(segment_size) " " r(n_per_seg)
display r(fsa_blocks) " " r(width) " " r(n_repart)
_dsasys Nmax 5
_dsasys memory_max 4194304
_dsasys query tune
* segments and record width by hand: refused when the data would not fit
set obs 300000
replace x = _n
_dsasys query data
_dsasys S 0
_dsasys S 1
_dsasys width 0
_dsasys width 2097153
_dsasys width 4
_dsasys width 100
_dsasys S 6
_dsasys query data
_dsasys width 24
_dsasys query data
assert x == _n
_dsasys width 8
assert x == _n
_dsasys downsize
_dsasys query data
assert x == _n
* a restart loses the data; a segment size it refuses falls back
_dsasys restart 1000
display c(k) " " _N
_dsasys query data
_dsasys restart 4194304
_dsasys query data
* probe: the segments memory would give, given back at once
_dsasys memory_max 8388608
_dsasys probe
display r(S_max) " " r(segment_size)
_dsasys query data
_dsasys memory_max 0
