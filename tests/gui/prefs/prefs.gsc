# A fresh store answers the factory defaults of the interface's keys.
prefs showPageGuide
prefs pageGuideColumn
prefs projmanOpenTextInDefaultApplication
prefs reviewSearchHideErrors
prefs dataEditorStringColor
prefs resultsFont
# The Preferences menu: manage opens the window, restore is there too.
show menu/preferencesMenu
state main/managePreferencesAction
state main/restoreDefaultsAction
# Restoring the factory settings asks first; Cancel keeps what was changed,
# OK restores, and the windows are told to take their defaults.
type set include_bitmap off
key Return
wait
prefs includeBitmapInClipboard
answer 1
menu restoreDefaultsAction
alerts
prefs includeBitmapInClipboard
answer 0
menu restoreDefaultsAction
alerts
prefs includeBitmapInClipboard
posted
# The default window layout asks too; on OK every factory key goes back with
# the windows, the engine settings stay.
type set include_bitmap off
key Return
wait
answer Escape
menu restoreDefaultWindowingAction
alerts
posted
answer Return
menu restoreDefaultWindowingAction
alerts
posted
prefs includeBitmapInClipboard
