# File > Save and Save As act on the window in front, as the other File
# items do: a Viewer has nothing of its own to save, and they are off in
# front of it (Ctrl+S there does nothing), while in front of the main
# window they save the data.
type set obs 2
key Return
type generate x = 1
key Return
type view viewer/plain.ovhlp
key Return
wait
front
menu open menu/fileMenu/saveDocument
menu open menu/fileMenu/saveDocumentAs
key Ctrl+S
key Ctrl+Shift+S
front
click main/commandView
front
panel saved.dta
menu open menu/fileMenu/saveDocument
wait
typed
