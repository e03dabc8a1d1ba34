* A session that names its graph and ends with exit, clear: the session
* after it (session_next.do) starts as a new process would.
gdi init 5 4 255 255 255, sem name(g1)
display "`gdi(topwindow)'"
exit, clear
