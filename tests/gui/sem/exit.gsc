# exit asks once about the SEM diagrams with unsaved changes: Cancel keeps
# the session and the diagram; none unsaved, no question.
type run sem/sg_model.do
key Return
wait
type gdi init 6 4 255 255 255, sem name(sem1)
key Return
wait
click main/commandView
type gdi end
key Return
wait
click main/commandView
type _sedi dirty sem1 1
key Return
wait
answer 1000
click main/commandView
type exit
key Return
wait
alerts
show SEM/tabBar
state SEM
click main/commandView
type display "still here"
key Return
wait
show main/winInfoView
# Discarding the changes lets the program end.
answer 1001
click main/commandView
type exit
key Return
wait
