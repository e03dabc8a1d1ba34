# The Preferences window opens on the pane shown last, titled Preferences
# and the pane; its toolbar has the five panes, their icons all of one
# size.
menu openPreferences
show Preferences
state Preferences/General
state Preferences/OVPreferencesToolbar
# A bound check box stores its key at once.
prefs openInsteadOfDo
click Preferences/openInsteadOfDo
prefs openInsteadOfDo
click Preferences/Windows
show Preferences
# The Results tab: typing 5000 into the scroll-back field shows 2000; 5 and
# leaving the field shows 10 and keeps 2000; an empty field shows the
# size in use.
show Preferences/scrollbufsizeField
click Preferences/scrollbufsizeField
key Ctrl+A
type 5000
show Preferences/scrollbufsizeField
key Ctrl+A
type 5
key Tab
show Preferences/scrollbufsizeField
click Preferences/scrollbufsizeField
key Ctrl+A
key Backspace
key Tab
show Preferences/scrollbufsizeField
key Shift+Tab
key Ctrl+A
type 5000
key Tab
# Standard is not a custom scheme: its colours are not for editing.
show Preferences/schemePopUp
state Preferences/groupBox
# Custom 3 is: a colour chosen for the results pen reaches the record and
# the preference store at once.
click Preferences/schemePopUp
key End
key Return
show Preferences/schemePopUp
state Preferences/groupBox
prefs Results.schemetype
prefs Results_3.pen_green
panel #123456
click Preferences/resultsColor
prefs Results_3.pen_red
prefs Results_3.pen_green
prefs Results_3.pen_blue
posted
# Cancel puts the scheme back in the window and in the store, and the
# check box's key; the scroll-back size stays as it was.
click Preferences/cancelAction
prefs openInsteadOfDo
prefs Results.schemetype
prefs Results_3.pen_red
prefs Results_3.pen_green
prefs Results_3.pen_blue
posted
type display c(scrollbufsize)
key Return
wait
show main/winInfoView
# Opened again, the window shows the pane shown last; OK takes the scroll-
# back size typed last in range (2000: the 5 left after it shows as 10 and
# changes nothing).
menu openPreferences
show Preferences
grab Preferences prefs-windows-pane
click Preferences/scrollbufsizeField
key Ctrl+A
type 5000
key Ctrl+A
type 5
key Tab
show Preferences/scrollbufsizeField
click Preferences/okAction
type display c(scrollbufsize)
key Return
wait
# The Internet pane shows the proxy the engine uses; a host cleared while
# "use a proxy" stays ticked turns the proxy off on OK.
type set httpproxyhost proxy.example
key Return
wait
type set httpproxy on
key Return
wait
menu openPreferences
click Preferences/Internet
state Preferences/usehttpproxy
show Preferences/httpproxyhost
click Preferences/httpproxyhost
key Ctrl+A
key Backspace
click Preferences/okAction
type display "`c(httpproxy)' [`c(httpproxyhost)']"
key Return
wait
show main/winInfoView
menu openPreferences
show Preferences
click Preferences/cancelAction
# The Command tab's check boxes say what they do; the Graph tab shows the
# font the graphs are drawn in (a face the machine lacks, by the font that
# stands in for it) and a note that sends the user to no menu the bar
# lacks; the Internet pane's proxy fields are for editing only while a
# proxy is used, its user and password while it asks for them too.
menu openPreferences
click Preferences/Windows
click Preferences/mainTableView 2
show Preferences/varkeyboard
show Preferences/revkeyboard
click Preferences/mainTableView 3
state Preferences/windowFont
show Preferences/descriptionView
click Preferences/Internet
state Preferences/usehttpproxy
state Preferences/httpproxyhost
state Preferences/httpproxyport
state Preferences/usehttpproxyauth
state Preferences/httpproxyuser
click Preferences/usehttpproxy
state Preferences/httpproxyhost
state Preferences/usehttpproxyauth
state Preferences/httpproxypw
click Preferences/usehttpproxyauth
state Preferences/httpproxyuser
state Preferences/httpproxypw
click Preferences/usehttpproxy
state Preferences/httpproxyuser
click Preferences/cancelAction
