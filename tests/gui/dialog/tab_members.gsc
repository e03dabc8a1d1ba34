# A page's setactive brings its tab to the front of the window, and its
# settabtitle retitles its tab there as well as in the page's member.
type quietly cd dialog
key Return
wait
type _dialog show tabs
key Return
wait
state tabs_dlg/tabs
click main/commandView
type .tabs_dlg.opt.setactive
key Return
wait
state tabs_dlg/tabs
grab tabs_dlg dialog_tab_setactive
click main/commandView
type .tabs_dlg.main.settabtitle "Renamed tab"
key Return
type display "`.tabs_dlg.main.tabtitle'"
key Return
wait
state tabs_dlg/tabs
grab tabs_dlg dialog_tab_settabtitle
# Back to the first tab, which keeps its new title.
click main/commandView
type .tabs_dlg.main.setactive
key Return
wait
state tabs_dlg/tabs
click tabs_dlg/cancel
wait
show main/winInfoView
