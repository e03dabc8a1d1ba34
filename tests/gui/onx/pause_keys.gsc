#! wm
# Each key that answers a -more- pause, pressed first in the Command pane
# after a paused listing, then the rest of a command: the History shows
# how the listing ended and the command whole. Made by make-typing.
xclick main/commandView
xtype set more on
xkey Return
wait
xclick main/commandView
xtype set obs 150
xkey Return
wait
xclick main/commandView
xtype generate x = _n
xkey Return
wait
# the blank: a page
xclick main/commandView
xtype list x, noobs clean
xkey Return
wait
xkey space
wait
xtype count
xkey Return
wait
# Return: a line
xclick main/commandView
xtype list x, noobs clean
xkey Return
wait
xkey Return
wait
xtype count
xkey Return
wait
# l: a line, and the command keeps it
xclick main/commandView
xtype list x, noobs clean
xkey Return
wait
xtype l
wait
xtype ocal a = 1
xkey Return
wait
# q: the listing stops
xclick main/commandView
xtype list x, noobs clean
xkey Return
wait
xtype q
wait
xtype count
xkey Return
wait
# c: a page, and the command keeps it
xclick main/commandView
xtype list x, noobs clean
xkey Return
wait
xtype c
wait
xtype ount
xkey Return
wait
# d, the same
xclick main/commandView
xtype list x, noobs clean
xkey Return
wait
xtype d
wait
xtype isplay "go"
xkey Return
wait
# *, the same (a comment line)
xclick main/commandView
xtype list x, noobs clean
xkey Return
wait
xtype *
wait
xtype  a note
xkey Return
wait
# Escape: a page
xclick main/commandView
xtype list x, noobs clean
xkey Return
wait
xkey Escape
wait
xtype count
xkey Return
wait
# BackSpace: a page
xclick main/commandView
xtype list x, noobs clean
xkey Return
wait
xkey BackSpace
wait
xtype count
xkey Return
wait
show main/reviewView
