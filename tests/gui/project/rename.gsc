# Renaming from the properties box: a changed extension asks which to keep,
# a name another file holds is refused with its reason, an empty name or
# Escape puts the old name back, and the project's own name asks first.
click main/commandView
type shell mkdir -p w && touch w/a.do w/b.do
key Return
wait
type projmanager w/p
key Return
wait
drop DoEdit/project/outlineView 0 0 w/a.do w/b.do
wait
rows DoEdit/project/outlineView 1
# a.do renamed c.txt: Keep gives c.do, the file renamed with it.
click DoEdit/project/fileNameField
key Ctrl+A
type c.txt
answer 1000
key Return
alerts
state DoEdit/project/outlineView
show DoEdit/project/fileNameField
# Use gives the extension typed.
click DoEdit/project/fileNameField
key Ctrl+A
type d.txt
answer 1001
key Return
alerts
state DoEdit/project/outlineView
# b.do is another file's name: the refusal says so.
click DoEdit/project/fileNameField
key Ctrl+A
type b.do
answer 1001
answer 1000
key Return
alerts
state DoEdit/project/outlineView
show DoEdit/project/fileNameField
# A name without extension is not questioned (the file keeps its own).
click DoEdit/project/fileNameField
key Ctrl+A
type e
key Return
alerts
state DoEdit/project/outlineView
# An empty name and Escape leave the name as it was.
click DoEdit/project/fileNameField
key Ctrl+A
key Delete
key Return
show DoEdit/project/fileNameField
click DoEdit/project/fileNameField
key Ctrl+A
type zzz
key Escape
show DoEdit/project/fileNameField
state DoEdit/project/outlineView
# The project's name asks; Cancel keeps it, Rename renames and saves.
rows DoEdit/project/outlineView 0
click DoEdit/project/fileNameField
key Ctrl+A
type q
answer 1001
key Return
alerts
show DoEdit/project/fileNameField
click DoEdit/project/fileNameField
key Ctrl+A
type q
answer 1000
key Return
alerts
state DoEdit/project/outlineView
# In the tree itself the rename is the same, once the row's editor closed.
click DoEdit/project/outlineView
rows DoEdit/project/outlineView 2
key F2
key Ctrl+A
type c.txt
answer 1000
key Return
wait
alerts
state DoEdit/project/outlineView
