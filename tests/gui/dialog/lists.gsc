# List boxes, trees and file fields of a dialog window.
type quietly cd dialog
key Return
wait
type _dialog show lists
key Return
wait
state lists_dlg/main.lb
show lists_dlg/main.lb
grab lists_dlg dialog_lists
click main/commandView
type .lists_dlg.log.setvalue ""
key Return
wait
click lists_dlg/main.lb 1
state lists_dlg/main.lb
click main/commandView
type display "`.lists_dlg.log.value'"
key Return
wait
# A refill: the widget reports no selection change; the control's
# repopulate sends its own message once.
type .lists_dlg.main.lb.repopulate
key Return
wait
type display "`.lists_dlg.log.value'|`.lists_dlg.main.lb.value'"
key Return
wait
# P holds Q and S, Q holds R; picking index 2 opens P and Q and selects R.
state lists_dlg/main.tv
pick lists_dlg/main.tv 2
state lists_dlg/main.tv
# Double clicks on a row or an item send their messages.
dclick lists_dlg/main.lb 2
dclick lists_dlg/main.tv P
click main/commandView
type display "`.lists_dlg.main.tv.value'|`.lists_dlg.log.value'"
key Return
wait
# A read-only combo takes picks, not typing.
click lists_dlg/main.ro
type q
pick lists_dlg/main.ro 1
state lists_dlg/main.ro
# Browse: with filters the first type is selected; Cancel changes nothing.
panel cancel
click lists_dlg/main.fo/button
state lists_dlg/main.fo
state lists_dlg/filePanel
panel lists.dlg 1
click lists_dlg/main.fo/button
state lists_dlg/main.fo
# Two files: both paths quoted, a blank between.
panel lists.dlg;t.dlg
click lists_dlg/main.fm/button
state lists_dlg/main.fm
state lists_dlg/filePanel
# Saving with filters over an existing name asks nothing.
state lists_dlg/main.fs
panel auto.dta
click lists_dlg/main.fs/button
state lists_dlg/filePanel
state lists_dlg/main.fs
panel cancel
click lists_dlg/main.fs/button
state lists_dlg/main.fs
alerts
click main/commandView
type display "`.lists_dlg.main.fs.value'"
key Return
wait
show main/winInfoView
