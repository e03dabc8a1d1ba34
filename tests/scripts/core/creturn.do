creturn
creturn list x
creturn lists
creturn L
quietly creturn l
quietly creturn lis
local v = c(orvel_version)
macro list _v
version 11
local v = c(version)
macro list _v
version 14.2
local v = c(version)
macro list _v
local n = c(N)
local t "`c(obs_t)'"
macro list _n _t
set obs 200
local n = c(N)
local t "`c(obs_t)'"
local k = c(k)
local w = c(width)
macro list _n _t _k _w
local m "`c(Months)'"
macro list _m
local pw "`c(httpproxypw)'"
macro list _pw
set httpproxypw abc
local pw "`c(httpproxypw)'"
macro list _pw
local p = c(pi)
local ls = c(linesize)
local mv = c(maxvar)
local mm = c(max_memory)
local pr = c(pollrate)
local pt = c(polltime)
local nz = c(noisily)
macro list _p _ls _mv _mm _pr _pt _nz
quietly {
local nz = c(noisily)
}
macro list _nz
local more "`c(more)'"
set more off
local more2 "`c(more)'"
macro list _more _more2
capture error 459
local rc = c(rc)
macro list _rc
local z = c(Linesize)
local z "`c(Linesize)'"
macro list _z
