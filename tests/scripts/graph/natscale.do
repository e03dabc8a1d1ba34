* _natscale: numeric axis labels
_natscale 0 . 5
return list
_natscale 0 10 5
return list
_natscale 10 0 0
return list
_natscale 3 3 5
return list
_natscale 0 10
_natscale 0 10 .
_natscale 0 10 5 6
* _tsnatscale: one time unit; daily and weekly ranges may give label lists
_tsnatscale 0 10 5, daily weekly
_tsnatscale 0 10 5
_tsnatscale 0 10 5, daily extra
_tsnatscale 0 100 5, daily
return list
_tsnatscale 0 400 5, d
return list
_tsnatscale 0 100 5, monthly
return list
_tsnatscale 0 20 5, quarterly
return list
_tsnatscale 1990 2020 5, yearly
return list
_tsnatscale 0 52 5, weekly
return list
_tsnatscale . 4 5, halfyearly
return list
* a count of 0 is 5, 20000 is 10000
_tsnatscale 0 100 0, monthly
display r(n) " " r(delta)
_tsnatscale 0 100 20000, monthly
display r(n) " " r(delta)
