# A command typed at the prompt is echoed in Results with its output.
type display 1+1
key Return
wait
show main/winInfoView
type display "apple"
key Return
wait
type display "banana"
key Return
wait
type display "apple pie"
key Return
wait
# The find panel: previous and next wait for a find text, a text that is
# nowhere says so, and emptying the field clears the status and disables
# both directions again.
state main/findPanel
menu showFindPanelAction
state main/findPanel
state main/findField
state main/findNext
state main/findPrevious
type apple
state main/findNext
state main/findPrevious
show main/findStatus
key Return
show main/findStatus
key Return
show main/findStatus
key Return
show main/findStatus
key Return
show main/findStatus
key Shift+Return
show main/findStatus
key Shift+Return
show main/findStatus
grab main main-results-find
type zzz
show main/findStatus
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
key Backspace
show main/findStatus
state main/findNext
state main/findPrevious
# Showing the panel again only focuses the field; Escape hides it and the
# keys go back to the prompt.
menu showFindPanelAction
state main/findField
key Escape
state main/findPanel
type display 3
key Return
wait
show main/winInfoView
# A printable key typed over the Results goes to the prompt.
click main/winInfoView
state main/winInfoView
type display 4
state main/commandView
show main/commandView
key Return
wait
show main/winInfoView
# A secret typed at the prompt is masked in the echo and in Review.
type set httpproxypw hunter2
key Return
wait
show main/reviewView
# The Results' context menu clears them; it offers no Viewer items.
rclick main/winInfoView
show menu/textContextMenu
menu clear
wait
show main/winInfoView
key Escape
