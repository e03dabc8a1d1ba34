* the command log keeps the lines typed, nothing else
cmdlog using ~/c
display r(filename) " " r(status) " " r(type)
cmdlog using ~/c2
display 1
   cmdlog query
cmdlogx
cmdlog off
cmdlog off
display "not kept"
cmdlog on
cmdlog on
cmdlog
cmdlog close
cmdlog close
cmdlog off
cmdlog bogus
type ~/c.txt
* an existing file; append; a further word
cmdlog using ~/c
cmdlog using ~/c.txt, append
display 2
cmdlog close now
cmdlog close
type ~/c.txt
* a write that fails stops the command log with one note, and closing it
* gives the failed write's code
cmdlog using /dev/full., append
display 3
display 4
cmdlog close
* under version 6 log using, noproc opens the command log, and log off,
* on and close act on it while no log is open
version 6
log using ~/v, noproc
log off
log on
display "kept"
log close
version 14.2
type ~/v.txt
