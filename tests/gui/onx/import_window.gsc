#! wm
# File > Import > Text Data opens its window in front of the main window
# and with the keys; a command typed in the main window meanwhile leaves it
# in sight above the main window, where a click reaches it; Escape closes
# it, as Cancel does, and the menu opens it again in front.
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Text Data (Delimited, *.csv, ...)"
wait
front ImportDelimited
xbars
xclick main/commandView shown
xtype display 1
xkey Return
wait
xbars
xclick ImportDelimited/filename shown
front ImportDelimited
xkey Escape
front
state ImportDelimited
xclick menu/fileMenu
xclick menu/ovImport
xclick "menu/ovImport/Text Data (Delimited, *.csv, ...)"
wait
front ImportDelimited
xbars
xkey Escape
state ImportDelimited
