* exit at the session level refuses to lose changed data
exit, nosuch
set obs 2
exit
exit, nosuch
display "still here"
