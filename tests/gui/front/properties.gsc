# The Properties pane: a click on the row already selected edits it, so
# three labels typed in a row are three label commands (none reaches the
# Command pane); the lock button shows a drawn padlock, closed while
# editing is off.
type set obs 2
key Return
wait
type gen x = _n
key Return
wait
click main/variablesView 0 varName
grab main/lockButton properties-lock-closed
click main/lockButton
grab main/lockButton properties-lock-open
click main/outlineView 2
type first
key Return
wait
click main/outlineView 2
type second
key Return
wait
click main/outlineView 2
type third
key Return
wait
typed
