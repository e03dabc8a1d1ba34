# Where a dialog's command goes: the Command pane without running it, run
# as typed but not echoed, the clipboard (an empty command is refused).
type quietly cd dialog
key Return
wait
type _dialog show tg
key Return
wait
click tg_dlg/submit
wait
click tg_dlg/copy
clipboard
click tg_dlg/main.ck
answer Return
click tg_dlg/copy
alerts
clipboard
click tg_dlg/ok
wait
dialogs
show main/commandView
show main/winInfoView
