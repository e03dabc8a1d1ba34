# The shared menus with the SEM builder in front and no model loaded (a
# new user's case): New, Save and Save As are off, saying that the model
# is not installed (none of them saves the dataset instead); Rename and
# Adjust Canvas Size are off while their dialogs are not installed, saying
# why; Close closes the window without a word about the model, which a
# close does not need. The canvas is off too: the window is brought in
# front by a click on its tabs.
click main/commandView
type run sem/sg_box_diagram.do d1
key Return
wait
click main/commandView
type generate x = 1
key Return
wait
typed
click SEM/tabBar
state menu/fileMenu/saveDocumentAs
state menu/fileMenu/saveDocument
state menu/fileMenu/newDofile
typed
state menu/editMenu/renameMenuItem
state "SEM/toolbar/Adjust Canvas Size"
state menu/fileMenu/performClose
show main/winInfoView
click SEM/tabBar
answer 1000
menu menu/fileMenu/performClose
wait
alerts
state SEM
