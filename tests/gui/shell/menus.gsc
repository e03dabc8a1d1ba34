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
# The Window menu checks the pane that has the keys: the Command pane, then
# the Results once brought forward. With no Data Editor open, its items
# type the command that opens it (without echo); the second edit finds
# the editor browsing and asks first, answered Cancel.
answer 1001
menu showResults
show menu/windowMenu
menu showCommand
state main/commandView
menu showDataEditor
menu showDataBrowser
menu dataEditorWindowAction
typed
# With no script-editor document, its item opens a new one.
menu SelectTopDofile
typed
# The View menu: More and Break wait for a command to run.
show menu/viewMenu
state main/handleMore
state main/handleBreak
key Ctrl+Q
typed
