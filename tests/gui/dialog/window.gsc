# A dialog shown in the desktop is a window of Qt widgets: typing and clicks
# reach the engine (value, then messages), Shift+Return presses Submit and
# Return OK.
type quietly cd dialog
key Return
wait
type _dialog show t
key Return
wait
state t_dlg
state t_dlg/main.ed_y
state t_dlg/main.ck_nc
state t_dlg/ok
state t_dlg/submit
state t_dlg/cancel
state t_dlg/reset
grab t_dlg dialog_window
# The first control has the keys; a click moves them.
click t_dlg/main.ed_x
key End
type z
state t_dlg/main.ed_x
click t_dlg/main.ck_nc
state t_dlg/main.ck_nc
click main/commandView
type display "`.t_dlg.main.ed_x.value' `.t_dlg.main.ck_nc.value'"
key Return
wait
# Shift+Return in a field presses Submit: the command runs, the window stays.
click t_dlg/main.ed_x
key Shift+Return
wait
typed
state t_dlg
# Return presses OK: the same command, and the window closes.
click t_dlg/main.ed_y
key Return
wait
typed
dialogs
show main/winInfoView
# The values of the OK come back with the next opening.
type _dialog show t
key Return
wait
state t_dlg/main.ed_x
state t_dlg/main.ck_nc
# The close box is Cancel: the window goes and the values stay those of the OK.
click t_dlg/main.ed_x
type 2
close t_dlg
wait
dialogs
type display "`.t_dlg.main.ed_x.value'"
key Return
wait
show main/winInfoView
# Escape is Cancel.
type _dialog show t
key Return
wait
key Escape
wait
dialogs
# Reset loads the dialog again: a new window with the file's defaults.
type _dialog show t
key Return
wait
click t_dlg/main.ed_x
type q
state t_dlg/main.ed_x
click t_dlg/reset
wait
state t_dlg/main.ed_x
dialogs
