# The text-entry, radio and combo widgets of a dialog window.
type quietly cd dialog
key Return
wait
type drop _all
key Return
wait
type input x y z str5 s
key Return
wait
type 1 2 3 a
key Return
wait
type end
key Return
wait
type _dialog show w
key Return
wait
# A spinner given 10 points is 22 high, an expression field given 12 is 19,
# a drop-down combo given 15 is 22, a drop-down list always 22.
state w_dlg/main.sp
state w_dlg/main.ex
state w_dlg/main.cd
state w_dlg/main.dd
grab w_dlg dialog_widgets
# A spinner from 1 to 10: a number typed beyond it gives way to the
# maximum when the field is left; a click on its arrow steps from there.
click w_dlg/main.sp/field
key End
type 5
key Tab
state w_dlg/main.sp
click w_dlg/main.sp/down
state w_dlg/main.sp
click main/commandView
type display "`.w_dlg.main.sp.value'"
key Return
wait
# Radio buttons: clicking the selected one logs nothing; clicking another
# logs the old one's off before the new one's on; the second group keeps
# its selection.
state w_dlg/main.r1
state w_dlg/main.s1
click main/commandView
type .w_dlg.log.setvalue ""
key Return
wait
click w_dlg/main.r1
click w_dlg/main.r3
state w_dlg/main.r1
state w_dlg/main.r3
state w_dlg/main.s1
click main/commandView
type display "`.w_dlg.log.value'"
key Return
wait
# A combo whose picks are added: with the caret after x in "x y", picking z
# gives "x z y"; a simple one is replaced; with a values list the value goes in.
click w_dlg/main.cd
type x y
key Home
key Right
pick w_dlg/main.cd 2
state w_dlg/main.cd
click w_dlg/main.cs
type x y
pick w_dlg/main.cs 2
state w_dlg/main.cs
click w_dlg/main.cv
type a
pick w_dlg/main.cv 1
state w_dlg/main.cv
click main/commandView
type display "`.w_dlg.main.cd.value'|`.w_dlg.main.cs.value'|`.w_dlg.main.cv.value'"
key Return
wait
# A variable list of string variables pops up only those; a later list of
# every variable all of them.
click w_dlg/main.vs
key Alt+Down
state w_dlg/main.vs
show w_dlg/main.vs/list
key Escape
click w_dlg/main.va
key Alt+Down
state w_dlg/main.va
key Escape
pick w_dlg/main.va 1
pick w_dlg/main.va 3
state w_dlg/main.va
# Return in a combo with its list open presses nothing.
click w_dlg/main.cd
key Alt+Down
key Return
dialogs
# A password field: Return presses nothing, Shift+Return Submit.
click w_dlg/main.pw
type secret
key Return
dialogs
key Shift+Return
wait
dialogs
show main/winInfoView
