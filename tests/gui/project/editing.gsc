# A project's tree takes files and folders dropped from outside, new
# groups with the first name none of their siblings bears, and rows moved
# by dragging; a file it holds already is selected, not added again.
click main/commandView
type shell mkdir -p w/d/sub && touch w/a.do w/b.do w/d/c.log w/d/.hidden w/d/sub/e.do && ln -s a.do w/alias.do
key Return
wait
type projmanager w/p
key Return
wait
# New Group on the project opens the new group's name for editing.
menu newGroupAction
state DoEdit/project/outlineView
key Escape
# Two files dropped between the group's children are both added, and
# selected.
drop DoEdit/project/outlineView 1 0 w/a.do w/b.do
wait
state DoEdit/project/outlineView
# A folder becomes a group of its files and subfolders, without hidden
# files.
drop DoEdit/project/outlineView 1 2 w/d
wait
state DoEdit/project/outlineView
# An alias of a file the group holds selects that file and adds nothing.
drop DoEdit/project/outlineView 1 0 w/alias.do
wait
state DoEdit/project/outlineView
# Dropping onto a row, not between its children, is refused.
drop DoEdit/project/outlineView 1 -1 w/b.do
# Groups beside the plain name and its numbered forms 1 and 2 get 3 ...
rows DoEdit/project/outlineView 0
menu newGroupAction
key Escape
rows DoEdit/project/outlineView 0
menu newGroupAction
key Escape
rows DoEdit/project/outlineView 0
menu newGroupAction
key Escape
state DoEdit/project/outlineView
# ... and beside the numbered form 2 alone the plain name: empty groups
# leave the project without a question.
rows DoEdit/project/outlineView 4
menu newGroupAction
key Escape
rows DoEdit/project/outlineView 4
menu newGroupAction
key Escape
rows DoEdit/project/outlineView 4
menu newGroupAction
key Escape
rows DoEdit/project/outlineView 8,9
menu removeFilesAction
alerts
state DoEdit/project/outlineView
rows DoEdit/project/outlineView 4
menu newGroupAction
key Escape
state DoEdit/project/outlineView
# Rows dragged between a group's children move into it; a drag of the
# project, or of rows into the group that holds them all, is refused.
drag DoEdit/project/outlineView 5,7 12 0
wait
state DoEdit/project/outlineView
drag DoEdit/project/outlineView 0 10 0
drag DoEdit/project/outlineView 2,3 1 0
state DoEdit/project/outlineView
# Add New File: a new script saved at once; cancelling its save panel
# closes its tab and adds nothing, a name chosen adds it to the group of
# the selection.
rows DoEdit/project/outlineView 2
show DoEdit/tabBar
panel cancel
menu addNewFileAction
wait
show DoEdit/tabBar
panel w/new.do
menu addNewFileAction
wait
show DoEdit/tabBar
state DoEdit/project/outlineView
# Add Files and Add Directory put what their panels chose into the
# selected group; a folder's hidden files come along once the panel's box
# says not to leave them out.
click main/commandView
type shell mkdir -p w/h && touch w/f.do w/h/g.do w/h/.seen
key Return
wait
click DoEdit/project/outlineView
rows DoEdit/project/outlineView 13
panel w/f.do
menu addFilesAction
prefs projmanIgnoreHiddenFiles 0
panel w/h
menu addDirectoryAction
state DoEdit/project/outlineView
show filePanel
