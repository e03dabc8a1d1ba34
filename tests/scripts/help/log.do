* a text log in the current folder: the opened block, then r()
shell rm -f log_x.log
log using log_x.log
display "in the log"
display r(type) "|" r(status) "|" r(name)
display r(filename)
* a second log under the same name, and an existing file
log using log_y.log
log off
log off
display "not in the log"
log on
log close
log close
log using log_x.log
* the file holds the blocks, their rules and what was shown while on
type log_x.log
* append keeps the old text, replace starts afresh
log using log_x, append text
display "appended"
log close
type log_x.log
log using log_x.log, replace
display "afresh"
log close
type log_x.log
erase log_x.log
* off, on and close of a closed log
log off
log on
log query
display "[" r(filename) "]"
* a log read while it is open shows everything written so far
log using log_y, text
display "written before the read"
type log_y.log
log close
erase log_y.log
* a log on a full disk: the failed write is told at once, the other logs
* go on, and closing it gives the write's code; the device stays a device
log using /dev/full., replace text
log using log_z, replace text name(z)
display "shown"
log close
shell test -c /dev/full && echo still a device
log close z
type log_z.log
erase log_z.log
log using /dev/full., append ovtx name(full)
log close _all
