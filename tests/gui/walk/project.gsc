# The project manager in front: its window is the script editor's, with
# the project pane beside the documents. The walk names every enabled item
# of the menu bar and the window's toolbars that nothing answers, every
# empty menu and every title that is a key; Close and Save As must be on.
type cd project
key Return
wait
type run mkproj
key Return
wait
type projmanager p1
key Return
wait
walk DoEdit performClose saveDocumentAs
# A script of the project opened beside it (unchanged: Save stays off).
dclick DoEdit/project/outlineView #2
walk DoEdit performClose saveDocumentAs find
