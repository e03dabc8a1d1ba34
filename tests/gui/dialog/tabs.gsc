# A dialog of several pages shows them as tabs; the controls of every page
# are there, and the window grows for the tab bar.
type quietly cd dialog
key Return
wait
type _dialog show tabs
key Return
wait
state tabs_dlg
state tabs_dlg/main.ed
state tabs_dlg/opt.ck
state tabs_dlg/opt.gb
state tabs_dlg/help
grab tabs_dlg dialog_tabs
click tabs_dlg/opt.ck
click tabs_dlg/ok
wait
show main/winInfoView
