#! first-start
# On a first start the question whether to check for updates comes while
# the user may already be typing: it takes no key (the Command pane keeps
# the focus), and the commands typed meanwhile stay whole and run once it
# is answered and start-up is over, as the Review lists them.
type set obs 5
key Return
type display _N
key Return
state main/commandView
answer 1000 item 1
wait
alerts
show main/reviewView
click main/commandView
type cls
key Return
wait
type display "observations: " _N
key Return
wait
show main/winInfoView
