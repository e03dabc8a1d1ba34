#! screen 1280 800
# On a first start with a 1280 x 800 screen the default frame (1320
# pixels wide) shrinks to the room the screen leaves: the toolbar and the
# panes are wholly in view, and the side columns give up the width the
# frame lost, so that the Results keep 80 columns; c(linesize) is what
# the pane shows, a line of 80 characters on one row.
frame main
type display c(linesize)
key Return
wait
type display _dup(79) "x" "|"
key Return
wait
show main/winInfoView
