# A command typed into the Command pane runs, shows in Results and is
# listed in Review; the pane is empty again.
type display 1+1
key Return
wait
show main/winInfoView
show main/reviewView
show main/commandView
typed
# Recall walks back through Review and forward to what was being typed.
type abc
key PageUp
show main/commandView
key PageUp
show main/commandView
beeps
# Review holds one command, so the second Page Up beeped and the second
# Page Down (already at the newest end) beeps as well.
key PageDown
show main/commandView
key PageDown
beeps
show main/commandView
# Escape empties the pane; Ctrl+R and Ctrl+B recall as Page Up and Down do.
key Escape
show main/commandView
key Ctrl+R
show main/commandView
key Ctrl+B
show main/commandView
# A function key's macro ending in ";" is run; without it, only inserted
# (after a word it gets a blank).
type global F2 "describe;"
key Return
type global F3 "summarize"
key Return
wait
typed
key F2
wait
typed
type sort
key F3
show main/commandView
key Escape
key F4
show main/commandView
typed
# Ctrl+L clears the Results with a silent "cls".
key Ctrl+L
wait
typed
# Alt+Return breaks the line instead of submitting.
type display 3
key Alt+Return
typed
show main/commandView
key Escape
# A closing brace without its opening one beeps; a "}" alone closes a block.
type display (1+2))
beeps
key Escape
type }
beeps
key Escape
type display {(1)}
beeps
key Escape
