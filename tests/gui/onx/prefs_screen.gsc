#! wm
# The Preferences window keeps to the screen, 800 pixels high: it grows to
# the Windows pane as the pane fades in and moves up where the screen ends
# below it, and opened at that pane at once (the Command pane's context
# menu) it comes up on the screen too; a screenshot of the pane shows it.
xclick menu/orvelMenu
xclick menu/orvelMenu/openPreferences
front Preferences
xclick Preferences/General
frame Preferences fits
xclick Preferences/Windows
frame Preferences fits
xclick Preferences/mainTableView
xkey Home Down Down Down
frame Preferences fits
grab Preferences prefs-windows-800
xclick Preferences/cancelAction
xrclick main/commandView
xclick popup/windowPreferencesAction
front Preferences
frame Preferences fits
xclick Preferences/cancelAction
front main
