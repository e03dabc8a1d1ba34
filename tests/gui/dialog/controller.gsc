# The dialog windows' controller: the open dialogs, most recently activated
# first; moves give the dialog its position and the next dialog its point;
# the first dialog is centred, the next ones cascade, and one opened when
# none is open comes back where the last one stood.
type quietly cd dialog
key Return
wait
type _dialog show t
key Return
wait
state t_dlg
click main/commandView
type _dialog show lists
key Return
wait
state lists_dlg
dialogs
click t_dlg/main.ed_y
click lists_dlg/main.lb
click t_dlg/main.ed_y
dialogs
# A move of a dialog: its position and the dialog point.
move t_dlg 50 200
dialogs
click main/commandView
type display "`.t_dlg._dlg_POSITION.xloc' `.t_dlg._dlg_POSITION.yloc'"
key Return
wait
close t_dlg
close lists_dlg
wait
dialogs
click main/commandView
type _dialog show w
key Return
wait
state w_dlg
close w_dlg
wait
# A child dialog's move is its own position only.
click main/commandView
type _dialog show p
key Return
wait
click main/commandView
type .p_dlg.create CHILD t
key Return
wait
dialogs
move p_c1 30 40
dialogs
click main/commandView
type display "`.p_c1._dlg_POSITION.xloc' `.p_c1._dlg_POSITION.yloc' `.p_c1._dlg_isChild'"
key Return
wait
show main/winInfoView
