# A set whose text holds a NUL is damaged: it is refused as an unreadable
# set is, nothing of it applied, and the session goes on.
type local sets : env XDG_DATA_HOME
key Return
type copy gui/prefset_nul.plist "`sets'/Orvel/Orvel 14/bad.plist"
key Return
type window manage prefs load "bad"
key Return
type display "still here"
key Return
wait
show main/winInfoView
