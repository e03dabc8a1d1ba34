# An edit committed in the Properties pane closes its editor and gives the
# keys back to the Command pane: the next Return and the next command typed
# go there, never to the editor of a row the pane's reload dropped. The
# column stays out of sight, as a stored layout that collapsed it leaves
# it: an editor made there keeps the keys while hidden.
type set obs 5
key Return
wait
type gen x = _n
key Return
wait
click main/variablesView 0 varName
click main/lockButton
hide main/variablesContainer
click main/outlineView 2
state main/Properties/edit
type My X label
key Return
wait
state main/commandView
key Return
wait
type describe, short
key Return
wait
typed
# The pane shows the new label, and its editor is a fresh one for the row.
show main/outlineView
state main/Properties/edit
