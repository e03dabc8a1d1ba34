* Dialog messages: member calls on the dialog, scripts, programs and the
* Viewer. A message sent through withvalue answers 198 when it is not
* handled.
capture program drop tryit
program tryit
    capture noisily `0'
    display "r(" _rc ")"
end
capture program drop shown
program shown
    display `"shown: `0'"'
end
quietly cd ../../fixtures/dialog
_dialog create msg
quietly cd ../../scripts/dialog
.msg_dlg.create STRING s
.msg_dlg.create DOUBLE cnt

* A script that runs itself stops once 21 scripts are running, quietly
tryit .msg_dlg.s.withvalue script loop@
display "`.msg_dlg.cnt.value'"
* each element is a message: gaction, or a member call on the dialog
tryit .msg_dlg.s.withvalue script two@
display "`.msg_dlg.main.ed.defaultval' `.msg_dlg.main.ck.altvalue'"
* not handled: a word after the script's name, an unknown script or
* program, an action without a control, a message of blanks
tryit .msg_dlg.s.withvalue script two x@
tryit .msg_dlg.s.withvalue script nosuch@
tryit .msg_dlg.s.withvalue program nosuch@
tryit .msg_dlg.s.withvalue action setdefault x@
tryit .msg_dlg.s.withvalue @
tryit .msg_dlg.s.withvalue nosuch.member@
* a program that fails is handled; its box names the field
tryit .msg_dlg.s.withvalue program fails@
* the Viewer
tryit .msg_dlg.s.withvalue view help dialogs@

* A program put into another's command
tryit .msg_dlg.s.withvalue program outer@
* queued:
.msg_dlg.main.ed.value = "abc"
tryit .msg_dlg.s.withvalue program outer@
* queued:
* programs that put themselves stop past 20 levels: nothing is queued
tryit .msg_dlg.s.withvalue program deep@
display "after deep"

* A message is read up to 4,095 bytes, cut at a character's start
.msg_dlg.create STRING n
.msg_dlg.s.setvalue "`=4083*"a"'é"
tryit .msg_dlg.s.withvalue n.setvalue @
display strlen("`.msg_dlg.n.value'") " " substr("`.msg_dlg.n.value'", -2, .)

* With debug on: a blank message prints nothing of its own; a program's
* call of a message that is not handled fails with 9997
.msg_dlg.s.setvalue ""
set debug on
tryit .msg_dlg.s.withvalue @
tryit .msg_dlg.s.withvalue program calls@
set debug off
