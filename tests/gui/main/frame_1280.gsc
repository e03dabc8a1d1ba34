#! screen 1280 800
# On a first start with a 1280 x 800 screen the default frame (1320
# pixels wide) shrinks to the room the screen leaves: the toolbar and the
# panes are wholly in view.
frame main
