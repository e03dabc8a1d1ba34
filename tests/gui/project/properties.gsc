# The properties box describes the selection: the project, a group, files
# kept relative or absolute, a missing file; several items show what they
# share. Its location choice, Relink and the file manager's Show act on
# the selected items, and the box hides and shows again.
click main/commandView
type shell mkdir -p w && printf 'display 1\n' > w/a.do && printf 'display 2\n' > w/b.do && printf '\001\002' > w/d.dta && touch w/gone.do w/new.do
key Return
wait
type projmanager w/p
key Return
wait
drop DoEdit/project/outlineView 0 0 w/a.do w/b.do w/gone.do w/d.dta
wait
click main/commandView
type shell rm w/gone.do
key Return
wait
click DoEdit/project/outlineView
menu newGroupAction
key Escape
state DoEdit/project/outlineView
# The project: its file's full path, no location, no relink; Show works.
rows DoEdit/project/outlineView 0
state DoEdit/project/propertiesContainer
rows DoEdit/project/outlineView 5
state DoEdit/project/propertiesContainer
rows DoEdit/project/outlineView 1
state DoEdit/project/propertiesContainer
# A missing file can be relinked but not shown.
rows DoEdit/project/outlineView 3
state DoEdit/project/propertiesContainer
# b.do kept by its absolute path; then a.do and b.do differ in location
# until the relative item is chosen for both.
rows DoEdit/project/outlineView 2
menu locationPopupAction:1
state DoEdit/project/propertiesContainer
rows DoEdit/project/outlineView 1,2
state DoEdit/project/propertiesContainer
menu locationPopupAction:0
state DoEdit/project/propertiesContainer
# Files of different kinds, and a file with a group.
rows DoEdit/project/outlineView 1,4
state DoEdit/project/propertiesContainer
rows DoEdit/project/outlineView 1,5
state DoEdit/project/propertiesContainer
# Relink points the missing file's reference at another file.
rows DoEdit/project/outlineView 3
panel w/new.do
menu relinkAction
state DoEdit/project/outlineView
state DoEdit/project/propertiesContainer
rows DoEdit/project/outlineView 1
menu showInFinderAction
state DoEdit/project/showInFinderButton
grab DoEdit/project project-properties
# Hidden and shown again.
menu togglePropertiesAction
state DoEdit/project/propertiesContainer
menu togglePropertiesAction
state DoEdit/project/propertiesContainer
