# The shared menus with the SEM builder in front: Save As saves the
# diagram through its model (no save of the dataset is typed); Rename and
# Adjust Canvas Size are off while their dialogs are not installed, saying
# why; Close closes the window.
click main/commandView
type run sem/sg_save_model.do
key Return
wait
click main/commandView
type run sem/sg_box_diagram.do d1
key Return
wait
click main/commandView
type generate x = 1
key Return
wait
click SEM/canvas
state menu/fileMenu/saveDocumentAs
panel d1.ovsem 0
menu menu/fileMenu/saveDocumentAs
wait
state menu/editMenu/renameMenuItem
state "SEM/toolbar/Adjust Canvas Size"
state menu/fileMenu/performClose
show main/winInfoView
click SEM/canvas
menu menu/fileMenu/performClose
state SEM
