# The builder opened for a dialog's d_exp control reads the control's mode
# members: each counts only when it is exactly 1, and matrixonly comes
# before simple, bayes before bayessum.
type cd dialog
key Return
wait
type _dialog create expb
key Return
wait
type program define setps, sclass
key Return
wait
type sreturn local params "p q"
key Return
wait
type end
key Return
wait
type setps
key Return
wait
expbhost control .expb_dlg.main.ex_plain
state expb/categories
click expb/cancel
expbhost close
expbhost control .expb_dlg.main.ex_par
state expb/categories
show expb/items
click expb/cancel
expbhost close
expbhost control .expb_dlg.main.ex_both
state expb/categories
show expb/categories
click expb/cancel
expbhost close
expbhost control .expb_dlg.main.ex_bayes
show expb/items
click expb/cancel
expbhost close
# A parameter member of 2 sets nothing: the tree starts at Operators again.
type .expb_dlg.main.ex_par.parameter = 2
key Return
wait
expbhost control .expb_dlg.main.ex_par
state expb/categories
click expb/cancel
expbhost close
