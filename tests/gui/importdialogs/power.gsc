# The power and sample-size chooser, opened by a menu entry naming its
# built-in dialog: four trees of categories; a category lists its methods
# and all below it, each once; the search narrows them; a method's button
# opens its dialog by name. A method whose dialog file is not installed
# is off and says why: pressing it opens nothing and prints nothing.
type window menu append item "ovUser" "PowerSS" "DB power_dlg"
key Return
wait
menu PowerSS
show Power/outlineView
state Power/noMethodsTextField
click Power/outlineView Sample
show Power/collectionView
grab Power power-chooser
# chi: method 17 once although three of its words match, and 19 by its
# label; two words must both be in the label or in one search word.
click Power/searchField
type chi
show Power/collectionView
key Ctrl+A
type chi squared
show Power/collectionView
key Ctrl+A
type zzz
show Power/collectionView
state Power/noMethodsTextField
key Ctrl+A
key Backspace
state Power/noMethodsTextField
show Power/collectionView
# Method 28 names an instance and a message; method 7 neither. Without
# their file both are off.
powernode "t tests"
show Power/collectionView
click Power/collectionView "One mean, t test"
click Power/outlineView "Population parameter"
click Power/collectionView "One mean"
powercalls
alerts
show main/winInfoView
click main/commandView
type copy dialog/t.dlg power_onemean.dlg
key Return
wait
menu PowerSS
powernode "t tests"
click Power/collectionView "One mean, t test"
click Power/outlineView "Population parameter"
click Power/collectionView "One mean"
powercalls
dialogs
# A second request shows the same window as it was left.
click main/commandView
type window menu append item "ovUser" "PowerAgain" "DB power_dlg"
key Return
wait
menu PowerAgain
show Power/searchField
show Power/collectionView
