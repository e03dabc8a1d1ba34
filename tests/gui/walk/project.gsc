# The project manager in front: its window is the script editor's, with
# the project pane beside the documents. The walk names every enabled item
# of the menu bar and the window's toolbars that nothing answers, every
# empty menu and every title that is a key. The project alone: Close and
# Save (the project's) on, Save As off, with no script to save.
type cd project
key Return
wait
type run mkproj
key Return
wait
type projmanager p1
key Return
wait
walk DoEdit performClose saveDocument !saveDocumentAs
# A script of the project opened beside it, with the keys (unchanged:
# Save stays off), Save As on.
dclick DoEdit/project/outlineView #2
walk DoEdit performClose saveDocumentAs find
