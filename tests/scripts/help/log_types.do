* the suffix decides the type under the default logtype: none gives .ovtx
log using ~/m
display "markup"
log close
shell head -n 1 ~/m.ovtx
* .txt is neither log nor ovtx: the default type; a capital LOG is text
quietly log using ~/t.txt
display r(type)
quietly log close
quietly log using ~/u.LOG
display r(type)
quietly log close
* a type option wins over the suffix
quietly log using ~/c.log, ovtx
display r(type)
quietly log close
shell head -n 1 ~/c.log
* with both options the setting's own type is looked at last
quietly log using ~/b1, text ovtx
display r(type) " " r(filename)
quietly log close
set logtype text
quietly log using ~/b2, text ovtx
display r(type) " " r(filename)
quietly log close
quietly log using ~/b3
display r(type) " " r(filename)
quietly log close
quietly log using ~/b4, notext
display r(type) " " r(filename)
quietly log close
set logtype ovtx
* noretvals leaves r() as it was
quietly log using ~/r1
quietly log using ~/r2, name(second) noretvals
display r(filename)
log close _all
* options and words that are not right
log using
log using ~/e1, bogus
log using ~/e2, name(1x)
log using ~/e3 if 1
log bogus
log query a b
log query 1x
log query nosuch
log close nosuch
log off a b
log using ~/nofolder/x
* append to a file that is not there yet makes it
quietly log using ~/new.log, append
display r(filename)
log close
