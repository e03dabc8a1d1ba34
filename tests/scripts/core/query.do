query compilenumber
query born
macro list S_1
query memory
local m = r(m_matsize)
macro list _m
local mm = r(max_memory)
macro list _mm
query out
query interface
set graphics off
query graph
local g = _result(1)
macro list _g
set graphics on
query eff
set httpproxypw secret
query net
query update
query trace
query trelm
set locale_ui en_US
set locale_functions en_US
query unicode
query other
query java
query pagesize
local p = _result(1)
macro list _p
query sortseed
local s "`r(sortseed)'"
macro list _s
query debug
set debug on
query debug
set debug off
query o
query up date
query Memory
query compile
query aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa
query up
set
