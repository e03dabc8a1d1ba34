nosuchcmd
d
Display
.
* a comment does nothing
. error 198
error 198, x
