# A variable list's "..." opens the helper dialog of its terms over the
# dialog; its OK writes the term into the list.
type quietly cd dialog
key Return
wait
type _dialog show vp
key Return
wait
state vp_dlg/main.vl/button
click vp_dlg/main.vl/button
wait
dialogs
click vp_c1/main.vn_1
type price
click vp_c1/ok
wait
dialogs
state vp_dlg/main.vl
click vp_dlg/ok
wait
show main/winInfoView
