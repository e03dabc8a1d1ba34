# The Help menu's Viewer topics (Contents, Advice, What's New, Resources)
# open their shipped pages, each in a page of the Viewer.
menu handleHelpMenu:1002
wait
menu handleHelpMenu:1001
wait
menu handleHelpMenu:1006
wait
menu handleHelpMenu:1050
wait
show Viewer/tabBar
show menu/windowMenu
