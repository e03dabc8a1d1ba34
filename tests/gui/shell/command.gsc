# A command typed into the command field runs and its output reaches the
# Results view; a short command looks busy only when it is over.
type display 1+1
key Return
wait
show main/winInfoView
typed
posted
state main/commandView
show main/commandView
show main
# A command of a second: busy after 0.3 s, then idle again.
type sleep 1000
key Return
wait
posted
typed
type quietly display 3
state main/winInfoView
show main/commandView
key Return
wait
typed
beeps
prefs showAppBusyIcon
# The engine's settings of the interface and the window share one store.
prefs notifyuser
type set notifyuser off
key Return
wait
prefs notifyuser
grab main main_window
