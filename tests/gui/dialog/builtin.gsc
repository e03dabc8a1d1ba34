# The interface's own dialogs open from their commands; nothing may follow
# the command's name.
type about_dlg now
key Return
wait
type about_dlg
key Return
wait
show About
show main/winInfoView
