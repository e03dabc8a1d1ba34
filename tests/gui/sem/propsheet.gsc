# The SEM window's property sheet, estimation controls and text dialog.
# The model lists the selected objects' properties by category; they show
# once it refreshes, every category open after a reset. The box shows its
# label in place of its name, as the model draws it.
click main/commandView
type quietly cd sem
key Return
wait
click main/commandView
type run sg_model.do
key Return
wait
click main/commandView
type gdi init 6 4 255 255 255, sem name(sem1)
key Return
wait
click main/commandView
type gdi objectbgn rectangle
key Return
wait
click main/commandView
type gdi rectangle 4000 4000 10000 10000
key Return
wait
click main/commandView
type gdi text 4600 6800 income
key Return
wait
click main/commandView
type gdi objectend
key Return
wait
click main/commandView
type gdi end
key Return
wait
click main/commandView
type _sedi selected sem1 0
key Return
wait
click main/commandView
type _sedi propsheet_reset sem1
key Return
wait
click main/commandView
type _sedi propsheet_add sem1 "Variable" "Name" "x1" "The name of the variable in the dataset."
key Return
wait
click main/commandView
type _sedi propsheet_add sem1 "Variable" "Label" "income" "The text shown in the box instead of the name."
key Return
wait
click main/commandView
type _sedi propsheet_add sem1 "Appearance" "Size" ".6 x .38" "The width and height of the box."
key Return
wait
show SEM/propertyOutlineView
click main/commandView
type _sedi propsheet_refresh sem1
key Return
wait
show SEM/propertyOutlineView
# A property picked: its name bold but for the last letter, an empty line,
# its long description; a category: its name alone.
click SEM/propertyOutlineView #2
show SEM/propertyOutlineView
show SEM/propertyTextView
grab SEM sem-property-sheet
click SEM/propertyOutlineView #3
show SEM/propertyTextView
# A category closed by the user stays closed through the model's next
# listing; a new one opens; after a reset every one opens again.
dclick SEM/propertyOutlineView #0
show SEM/propertyOutlineView
click main/commandView
type _sedi propsheet_clear sem1
key Return
wait
show SEM/propertyOutlineView
click main/commandView
type _sedi propsheet_add sem1 "Variable" "Name" "x1" "The name of the variable in the dataset."
key Return
wait
click main/commandView
type _sedi propsheet_add sem1 "Appearance" "Size" ".6 x .38" "The width and height of the box."
key Return
wait
click main/commandView
type _sedi propsheet_add sem1 "Estimates" "Mean" "3.2" ""
key Return
wait
click main/commandView
type _sedi propsheet_refresh sem1
key Return
wait
show SEM/propertyOutlineView
# Each diagram keeps its own sheet: a second one shows none, and the first
# shows its own again, as the user left it.
click main/commandView
type gdi init 6 4 255 255 255, sem name(sem2)
key Return
wait
click main/commandView
type gdi end
key Return
wait
show SEM/tabBar
show SEM/propertyOutlineView
click SEM/ctsToolbar
menu selectPreviousTabItem
show SEM/tabBar
show SEM/propertyOutlineView
click main/commandView
type _sedi propsheet_reset sem1
key Return
wait
click main/commandView
type _sedi propsheet_add sem1 "Variable" "Name" "x1" "The name of the variable in the dataset."
key Return
wait
click main/commandView
type _sedi propsheet_add sem1 "Appearance" "Size" ".6 x .38" "The width and height of the box."
key Return
wait
click main/commandView
type _sedi propsheet_refresh sem1
key Return
wait
show SEM/propertyOutlineView
# The title bar is lit while the focus is in the outline's pane; its click
# lights it and gives the outline the focus.
state SEM/propertiesTitleBar
click SEM/propertiesTitleBar
state SEM/propertiesTitleBar
state SEM/propertyOutlineView
click SEM/propertyTextView
state SEM/propertiesTitleBar
# The estimation-mode button asks the model for the other mode and shows
# the mode once the model has set it, its tip naming the mode a click
# switches to.
click main/commandView
type _sedi debug 3
key Return
wait
click main/commandView
type cls
key Return
wait
state SEM/estmodeButton
click SEM/estmodeButton
wait
state SEM/estmodeButton
click main/commandView
type _sedi estmode sem1 1
key Return
wait
state SEM/estmodeButton
click SEM/estmodeButton
wait
state SEM/estmodeButton
click main/commandView
type _sedi estmode sem1 0
key Return
wait
state SEM/estmodeButton
show main/winInfoView
# The estimates status: hidden without estimates, hidden or shown
# estimates, stale shown ones with the warning sign.
state SEM/estimatesStatus
click main/commandView
type _sedi estimates sem1 hide
key Return
wait
state SEM/estimatesStatus
state SEM/estimatesWarningView
click main/commandView
type _sedi estimates sem1 show
key Return
wait
state SEM/estimatesStatus
state SEM/estimatesWarningView
click main/commandView
type _sedi estimates_stale sem1 1
key Return
wait
state SEM/estimatesStatus
state SEM/estimatesWarningView
click main/commandView
type _sedi estimates sem1 hide
key Return
wait
state SEM/estimatesStatus
state SEM/estimatesWarningView
click main/commandView
type _sedi estimates sem1 none
key Return
wait
state SEM/estimatesStatus
state SEM/estimatesWarningView
# The estimation menu: the linear estimator's items only in mode 0, the
# generalized one's only in mode 1, the rest in both.
state menu/SEMEstimationMenu/estimationMenuAction:33269
state menu/SEMEstimationMenu/estimationMenuAction:33316
state menu/SEMEstimationMenu/estimationMenuAction:33335
state menu/SEMEstimationMenu/estimationMenuAction:33400
state menu/SEMEstimationMenu/estimationMenuAction:33401
state menu/SEMEstimationMenu/estimationMenuAction:33403
state menu/SEMEstimationMenu/estimationMenuAction:33320
state menu/SEMEstimationMenu/estimationMenuAction:33324
state menu/SEMEstimationMenu/estimationMenuAction:33336
state menu/SEMEstimationMenu/estimationMenuAction:33339
state menu/SEMEstimationMenu/estimationMenuAction:33402
click main/commandView
type _sedi estmode sem1 1
key Return
wait
state menu/SEMEstimationMenu/estimationMenuAction:33269
state menu/SEMEstimationMenu/estimationMenuAction:33316
state menu/SEMEstimationMenu/estimationMenuAction:33335
state menu/SEMEstimationMenu/estimationMenuAction:33400
state menu/SEMEstimationMenu/estimationMenuAction:33401
state menu/SEMEstimationMenu/estimationMenuAction:33403
state menu/SEMEstimationMenu/estimationMenuAction:33320
state menu/SEMEstimationMenu/estimationMenuAction:33324
state menu/SEMEstimationMenu/estimationMenuAction:33336
state menu/SEMEstimationMenu/estimationMenuAction:33339
state menu/SEMEstimationMenu/estimationMenuAction:33402
click main/commandView
type _sedi estmode sem1 0
key Return
wait
# The text dialog for a new text at (12, 34): OK sends the text, its lines
# joined by the model's separator, and asks the model to update; Cancel
# sends nothing; a double quote puts the text in compound quotes; a text
# holding "' is refused with a beep.
click main/commandView
type cls
key Return
wait
semtext add 12 34
show SEM/textDialog
click SEM/textDialogTextView
type l1
key Return
type l2
click SEM/textDialogOKButton
wait
show main/winInfoView
click main/commandView
type cls
key Return
wait
semtext add 12 34
click SEM/textDialogTextView
type gone
click SEM/textDialogCancelButton
wait
show main/winInfoView
click main/commandView
type cls
key Return
wait
semtext add 12 34
click SEM/textDialogTextView
type say "hi" for $x
click SEM/textDialogOKButton
wait
show main/winInfoView
beeps
click main/commandView
type cls
key Return
wait
semtext add 12 34
click SEM/textDialogTextView
type x"'y
click SEM/textDialogOKButton
wait
show main/winInfoView
beeps
# Changing the selected text starts from the model's text, its separators
# as lines.
click main/commandView
type .__SEMG = .null.new
key Return
wait
click main/commandView
type .__SEMG.Declare dbsettings = .null.new
key Return
wait
click main/commandView
type .__SEMG.dbsettings.Declare string text = "first<26>second"
key Return
wait
click main/commandView
type cls
key Return
wait
click main/commandView
type _sedi showdialog sem1 sg__textedit
key Return
wait
show SEM/textDialog
show SEM/textDialogTextView
click SEM/textDialogTextView
key End
type !
click SEM/textDialogOKButton
wait
show main/winInfoView
# An item opens its post-estimation dialog; without a diagram every item
# is disabled.
click main/commandView
type cls
key Return
wait
click SEM/ctsToolbar
menu menu/SEMEstimationMenu/estimationMenuAction:33320
wait
show main/winInfoView
show lrtest_dlg
click SEM/ctsToolbar
answer 1000
menu performClose
wait
state SEM
state menu/SEMEstimationMenu/estimationMenuAction:33269
state menu/SEMEstimationMenu/estimationMenuAction:33320
state menu/SEMEstimationMenu/estimationMenuAction:33403
