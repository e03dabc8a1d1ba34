* The words query takes, the results it posts, and what debug mode and old
* versions add to its report.
query ot
query grap
query tre
query trelm
query upd
query java
* memory posts the memory settings as r() and clears what was there
query sortseed
query memory
local list `r(maxvar)' `r(matsize)' `r(niceness)' `r(min_memory)' `r(max_memory)' `r(segmentsize)'
macro list _list
local m `r(memory)' `r(m_memory)' `r(m_maxvar)' `r(m_matsize)' [`r(sortseed)']
macro list _m
* pagesize and graphics leave their value as _result(1) and clear r()
query pagesize
local p = _result(1)
local m [`r(matsize)']
macro list _p _m
set pagesize 30
query pagesize
local p = _result(1)
macro list _p
set pagesize 23
* debug mode adds the debug group and mapsymbols; old versions textsize
set debug on
version 7
query graphics
version 14.2
set debug off
query graphics
