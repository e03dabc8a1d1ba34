# A script typed and saved in the editor holds what was typed and a line
# end; Do and Run of the saved, unedited file submit its own path.
type mkdir w
key Return
wait
type cd w
key Return
wait
type doedit myfile
key Return
wait
type display 1
menu saveDocument
show DoEdit/tabBar
state DoEdit/toolbar/Save
click main/commandView
type checksum myfile.do
key Return
wait
type display r(filelen)
key Return
wait
type type myfile.do
key Return
wait
show main/winInfoView
type cls
key Return
wait
type doedit myfile
key Return
wait
show DoEdit/tabBar
typed
# The tab shows the script running until the engine is idle again.
menu doOrRun:0
typed
show DoEdit/tabBar
wait
show DoEdit/tabBar
menu doOrRun:1
typed
wait
show main/winInfoView
# Bytes that are not UTF-8 ask for an encoding; OK takes the default
# 8-bit one, and the tab names the script converted, edited and without a
# file, so that Save asks for a name and writes UTF-8.
click main/commandView
type cls
key Return
wait
type file open f using analysis.do, write binary
key Return
wait
type file write f %1bu (97) %1bu (233) %1bu (98) %1bu (10)
key Return
wait
type file close f
key Return
wait
answer 1000
type doedit analysis
key Return
wait
alerts
show DoEdit/tabBar
show DoEdit/textView
state DoEdit/toolbar/Save
panel analysis_utf8.do
menu saveDocument
show DoEdit/tabBar
state DoEdit/toolbar/Save
click main/commandView
type checksum analysis_utf8.do
key Return
wait
type display r(filelen)
key Return
wait
type type analysis_utf8.do
key Return
wait
show main/winInfoView
# The editor window in the Default theme, for a reviewer: the toolbar, the
# tab, line numbers, fold markers and the styles.
click main/commandView
type doedit ../gui/doedit_theme
key Return
wait
show DoEdit/tabBar
select DoEdit/textView 6:10 6:10
grab DoEdit doedit-default-theme
