# Hyperlinks and buttons push; a check box heading a group box enables what
# it heads; a text box takes no enable state.
type quietly cd dialog
key Return
wait
type _dialog show misc
key Return
wait
state misc_dlg/main.hl
state misc_dlg/main.cg
state misc_dlg/main.tb
click misc_dlg/main.hl
click misc_dlg/main.bu
click misc_dlg/main.cg/button
state misc_dlg/main.cg
state misc_dlg/main.in
click misc_dlg/main.cg/button
state misc_dlg/main.in
# A field of at most 5 bytes keeps two 2-byte letters, not half of a third.
click misc_dlg/main.mx
type ééé
state misc_dlg/main.mx
grab misc_dlg dialog_others
click main/commandView
type display "`.misc_dlg.log.value'"
key Return
wait
show main/winInfoView
