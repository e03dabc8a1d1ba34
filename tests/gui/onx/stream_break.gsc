#! wm
# Break from the window while a typed line reads a FIFO fed a line every
# 20 ms for ever (a feeder that stops once its reader has gone, or after
# a minute): the toolbar's Break, then the View menu's, each reached by
# the pointer while the bytes keep coming; the History shows each read
# ended by the Break.
xclick main/commandView
xtype !mkfifo fbtrickle.txt
xkey Return
wait
# the toolbar's Break
xclick main/commandView
xtype !(timeout 60 sh -c 'while echo 1; do sleep 0.02; done' > fbtrickle.txt) > /dev/null 2>&1 &
xkey Return
wait
xclick main/commandView
xtype checksum fbtrickle.txt
xkey Return
busy
until main/toolbar/Break enabled
xclick main/toolbar/Break
wait
# the View menu's Break
xclick main/commandView
xtype !(timeout 60 sh -c 'while echo 1; do sleep 0.02; done' > fbtrickle.txt) > /dev/null 2>&1 &
xkey Return
wait
xclick main/commandView
xtype checksum fbtrickle.txt
xkey Return
busy
xclick menu/viewMenu
xclick menu/viewMenu/handleBreak
wait
show main/reviewView
