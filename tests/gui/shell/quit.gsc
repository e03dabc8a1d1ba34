# Quit with changed data asks first: Cancel and (until the data can be
# saved from here) Save stop the quit and type nothing; Don't Save types
# exit, clear.
type set obs 1
key Return
wait
typed
answer 0
menu quitOrvel
answer Save
menu quitOrvel
alerts
typed
grab alert save_changes_alert
answer Ctrl+D
menu quitOrvel
alerts
typed
