_s57
_s57 bogus
_s57 sortvar0
_s57 sortvar0 abc
_s57 sortvar0 3e10
_s57 sortvar0 1
_s57 sortvar0 -1
_s57 strL bogus
_s57 strL memreport extra
_s57 strL memreport
_s57 strL linkcnt
_s57 strL linkcnt nosuch 1
_s57 strL memholdcnt0 1
_s57 strL trace 0 1
_s57 strL trace 1 1 extra
_s57 ufile tell
_s57 ufile seek 0 b
_s57 ufile read 3
_s57 ufile write abc
_s57 ufile close
_s57 ufile filename
_s57 ufile rewind
_s57 ufile bogus
_s57 ufile open ~/a.bin rx 1024 1
_s57 ufile open ~/a.bin w
_s57 ufile open ~/a.bin w 1024 1
_s57 ufile write
_s57 ufile write "hello world"
_s57 ufile seek x b
_s57 ufile seek 0 z
_s57 ufile truncate
_s57 ufile read
_s57 ufile readfl x
_s57 ufile readfl 100
_s57 ufile open ~/b.bin w 1024 1
_s57 ufile open ~/a.bin r 1024 1
_s57 ufile readfl 11
_s57 ufile readfl 1
_s57 ufile noisy 0
_s57 ufile readfl 1
_s57 ufile close
_s57 ufile tell
