* type of an old-format help file (no {ovtx} header) shows it in the old
* help markup, and leaves the Results as it found them: the error of the
* next command is rendered, and its r() line follows.
tempfile f
local h "`f'.hlp"
file open fh using "`h'", write text
file write fh "^playsnd^ -- play a sound" _n ".-" _n "A ^highlighted^ word; ^^ and @@." _n
file close fh
type "`h'"
use nosuch
display "{bf:ovtx} again"
* A last line with no line end leaves the stream the same way.
local g "`f'b.hlp"
file open fh using "`g'", write text
file write fh "^last^ line"
file close fh
type "`g'"
use nosuch
