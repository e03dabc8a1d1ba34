# The interface's own dialogs open from their commands, each the window or
# panel of its menu item: the open, save-as, log and do-file panels submit
# their commands as the menus do; nothing may follow the command's name.
panel dta/r117_lsf.dta
type use_dlg
key Return
wait
typed
wait
panel cancel
type save_dlg
key Return
wait
typed
panel mylog.ovtx
type log_dlg
key Return
wait
typed
wait
type log close
key Return
wait
typed
panel gui/save_in_dofile.do
type do_dlg
key Return
wait
typed
wait
# power_dlg is no command (a Viewer link names it), and neither its window
# nor the import ones are in this program yet.
type power_dlg
key Return
wait
dialogs
type labeldefine_dlg
key Return
wait
show LabelDialog/outlineView
key Escape
click main/commandView
type cls
key Return
wait
type about_dlg now
key Return
wait
type about_dlg
key Return
wait
show About
key Escape
wait
show main/winInfoView
