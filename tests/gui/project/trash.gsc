# Removing items from a project: what has nothing to lose (a missing file,
# an empty group) goes unasked; otherwise the question offers to remove
# the references only or to move the files to the Trash as well, a
# group's files with it, its subgroups' included.
click main/commandView
type shell mkdir -p w/g/sub && touch w/g/x.do w/g/sub/y.do w/m.do w/k.do
key Return
wait
type projmanager w/p
key Return
wait
drop DoEdit/project/outlineView 0 0 w/g w/m.do w/k.do
wait
click main/commandView
type shell rm w/m.do
key Return
wait
click DoEdit/project/outlineView
rows DoEdit/project/outlineView 5
state DoEdit/project/outlineView
# With the project row among the selection there is nothing to remove.
rows DoEdit/project/outlineView 0,6
state DoEdit/project/removeFilesAction
rows DoEdit/project/outlineView 5
menu removeFilesAction
alerts
state DoEdit/project/outlineView
# One file: Cancel keeps it, Remove from Project drops the reference only.
rows DoEdit/project/outlineView 5
answer 1001
menu removeFilesAction
answer 1000
menu removeFilesAction
alerts
state DoEdit/project/outlineView
# A group to the Trash, with every file under it.
rows DoEdit/project/outlineView 1
answer 1002
menu removeFilesAction
alerts
state DoEdit/project/outlineView
click main/commandView
type shell find w | sort; ls ~/.local/share/Trash/files | sort
key Return
wait
show main/winInfoView
