# The shared menus with the SEM builder in front and no model loaded (a
# new user's case): Save and Save As say that the model is not loaded, ask
# for no file and type nothing (no save of the dataset either), each time
# they are chosen; Rename and Adjust Canvas Size are off while their
# dialogs are not installed, saying why; Close closes the window without
# a word about the model, which a close does not need.
click main/commandView
type run sem/sg_box_diagram.do d1
key Return
wait
click main/commandView
type generate x = 1
key Return
wait
typed
click SEM/canvas
state menu/fileMenu/saveDocumentAs
answer 1000
menu menu/fileMenu/saveDocumentAs
wait
answer 1000
menu menu/fileMenu/saveDocumentAs
wait
answer 1000
menu menu/fileMenu/saveDocument
wait
alerts
typed
state menu/editMenu/renameMenuItem
state "SEM/toolbar/Adjust Canvas Size"
state menu/fileMenu/performClose
show main/winInfoView
click SEM/canvas
answer 1000
menu menu/fileMenu/performClose
wait
alerts
state SEM
