# Filling a Viewer page is not the user's command: a search page, like a
# help page, leaves what the user's last command put in r(), here a search
# that finds nothing in this installation and says so.
click main/commandView
type set obs 3
key Return
wait
type generate x = _n
key Return
wait
type quietly summarize x
key Return
wait
answer 0
type view search summarize
key Return
wait
alerts
click main/commandView
type display r(mean) "  " r(N)
key Return
wait
type view help help
key Return
wait
click main/commandView
type display r(mean) "  " r(N)
key Return
wait
show main/winInfoView
