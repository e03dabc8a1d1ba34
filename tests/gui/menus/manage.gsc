# window manage with a desktop: the badge takes the dock label and loses
# it again; preference sets are written and read by name, and a name that
# reaches outside their folder is refused without touching anything.
type window manage docklabel "3 left"
key Return
wait
show app/badge
type window manage docklabel
key Return
wait
show app/badge
key Ctrl+L
type window manage prefs save ../outside
key Return
type window manage prefs save mine
key Return
type window manage prefs load mine
key Return
type window manage prefs load ../outside
key Return
type window manage prefs load nosuch
key Return
wait
show main/winInfoView
key Ctrl+L
type local sets : env XDG_DATA_HOME
key Return
type capture confirm file "`sets'/Orvel/outside.plist"
key Return
type display _rc
key Return
type capture confirm file "`sets'/Orvel/Orvel 14/mine.plist"
key Return
type display _rc
key Return
type window manage forward dialog
key Return
type window manage print frob
key Return
wait
show main/winInfoView
