* _gedi with no graph window: only debug and showrandom check their numbers
_gedi debug 5
_gedi debug 1x
_gedi debug 0 extra
_gedi showrandom 2
_gedi showrandom 1
_gedi debug 0
* every other subcommand does nothing, whatever follows
_gedi mode 7
_gedi frob
_gedi extent nosuch nosuch a b c d
di "[`_gedi(mode)'] [`_gedi(dragging)'] [`_gedi(browser nameof x)']"
* the editor's preferences
_gedi pref colors bar red
di "[`_gedi(pref colors bar)'] [`_gedi(pref colors nosuch)']"
* _sedi with no builder window: cert and debug check their numbers
_sedi cert 2
_sedi cert 1
_sedi cert 0
_sedi debug 5
_sedi debug 0
_sedi frob d
_sedi estmode d 0.5
