# The observation filter of browse's if and in: filtered rows show their
# observations' numbers, and the filter follows every command.
type set obs 10
key Return
type generate x = _n
key Return
# A condition over 2,044 bytes is refused whole: nothing opens (the Window
# menu's item then types edit to open it).
type global c = "x==1" + " | x==1"*300
key Return
type browse if $c
key Return
wait
menu dataEditorWindowAction
typed
type browse if x==3 | x==7 | x==9
key Return
wait
state DataEditor/gridView
show DataEditor/gridView
grab DataEditor de-grid-filtered
click main/commandView
type drop if x==7
key Return
wait
state DataEditor/gridView
show DataEditor/gridView
# The current cell stays on its observation as rows come.
menu dataEditorWindowAction
key Down
click main/commandView
type replace x = 3 in 1
key Return
wait
state DataEditor/gridView
show DataEditor/gridView
# A new variable joins the columns; an in-range keeps its rows.
click main/commandView
type generate y = 2*x
key Return
wait
show DataEditor/gridView
click main/commandView
type browse y in 2/4
key Return
wait
state DataEditor/gridView
show DataEditor/gridView
show main/reviewView
