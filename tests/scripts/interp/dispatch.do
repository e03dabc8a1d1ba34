nosuchcmd
d
Display
.
* a comment does nothing
. error 198
error 198, x
class exit
class exit 5
_spctest compexp =1+2, r(10)
_spctest xeq =(1+2)*3, r(5)
_spctest xeq =1, r(0)
_spctest compexp =1
_spctest nosuch
