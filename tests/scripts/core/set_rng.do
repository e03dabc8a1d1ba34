* Seeds and state texts of the generators: which generator each setting reaches, and their errors
* a fresh session's state texts, taken before any draw, give the first draws again
local s = c(rngstate)
display substr("`s'", 4996, 12)
display %18.15f runiform()
set rngstate `s'
display %18.15f runiform()
local k = c(rngstate_kiss32)
display %18.15f runiform_kiss32()
set rngstate_kiss32 `k'
display %18.15f runiform_kiss32()
set rng kiss32
set seed 123456789
display c(rngstate_kiss32)
display c(seed)
display c(version_rng) c(version_rng_kiss32) c(version_rng_mt64)
display "`c(rngstate)'" == c(rngstate_kiss32)
* a seed and its negative give one state
set seed -5
local minus = c(rngstate_kiss32)
set seed 5
display "`minus'" == c(rngstate_kiss32)
* the state text comes back as it went
local s = c(rngstate_kiss32)
display runiform()
set rngstate_kiss32 `s'
display runiform()
set seed `s'
display runiform()
* the older 37-character text installs behaviour code 1
set rngstate_kiss32 X075bcd151f123bb5159a55e50022865746ad
display c(rngstate_kiss32)
display c(version_rng_kiss32)
* seeding under an older version sets that version's code
version 12: set seed 1
display c(version_rng_kiss32)
* errors leave the state as it was
local before = c(rngstate_kiss32)
set rngstate_kiss32 Xzz
set rngstate_kiss32 X075bcd151f123bb5159a55e50022865700063e57
set rngstate_kiss32 X075bcd151f123bb5159a55e50022865700053e57
set rngstate_kiss32
set rngstate_kiss32 X1 X2
set seed
set seed 2147483648
set seed abc
set seed 1 2
set seed Xbad
* a text of more than 25 characters is shown by its first 19 and last 3
set seed Xabcdefghijklmnopqrstuvwx
set seed Xabcdefghijklmnopqrstuvwxy
set rngstate_kiss32 Xabcdefghijklmnopqrstuvwxyz0123
set seed_kiss32 Xabcdéfghijklmnopqrstuvwxyzé12
display "`before'" == c(rngstate_kiss32)
* the plain settings follow the generator in effect
set rng mt64
set seed 42
display strlen(c(rngstate)) substr(c(rngstate), 1, 19)
display c(version_rng)
set rngstate Xbad
set seed_mt64 Xbad
* a whole state text with one bad digit is shown by its ends too
local s = c(rngstate)
local bad = substr("`s'", 1, 2000) + "g" + substr("`s'", 2002, .)
display strlen("`bad'")
set rngstate `bad'
set seed `bad'
display "`s'" == c(rngstate)
set rng default
version 13: display c(version_rng)
display c(version_rng)
