# The menu bar's menus as they show when opened, and the state of their
# actions.
show menu/fileMenu
state main/performClose
state main/performCloseTab
show menu/helpMenu
show menu/windowMenu
state main/handleURL
menu handleURL:3
grab main menu_bar_window
key Ctrl+Q
typed
