# A double click opens a project's file as its type asks: scripts in the
# editor, logs in a Viewer, datasets with use, a project in a window of
# its own; a file that runs goes to the question about files without an
# application. Execute runs one script with do and its quoted path; the
# actions are enabled as the selection allows.
type cd project
key Return
wait
type run mkproj
key Return
wait
type projmanager p1
key Return
wait
typed
state DoEdit/project/outlineView
# the project node alone: no opening, no running, no removing
state DoEdit/project/doubleClickAction
state DoEdit/project/executeDofileAction
state DoEdit/project/removeFilesAction
state DoEdit/project/newGroupAction
dclick DoEdit/project/outlineView #2
show DoEdit/tabBar
state DoEdit/project/executeDofileAction
menu executeDofileAction
typed
wait
click DoEdit/project/outlineView #3
state DoEdit/project/executeDofileAction
click DoEdit/project/outlineView #1
state DoEdit/project/doubleClickAction
state DoEdit/project/executeDofileAction
state DoEdit/project/removeFilesAction
dclick DoEdit/project/outlineView #1
show DoEdit/tabBar
dclick DoEdit/project/outlineView #7
show Viewer
dclick DoEdit/project/outlineView #6
typed
wait
answer 1001
dclick DoEdit/project/outlineView #11
alerts
show DoEdit/tabBar
# filtered: no new groups
click DoEdit/project/searchField
type a
wait
state DoEdit/project/newGroupAction
key Backspace
wait
state DoEdit/project/newGroupAction
rclick DoEdit/project/outlineView #8
show menu/projectContextMenu
key Escape
dclick DoEdit/project/outlineView #10
state DoEdit/project/outlineView
show main/winInfoView
