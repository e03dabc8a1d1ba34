# The main window's default frame is wider than this screen's 800 pixels:
# it keeps its size with its left edge at the screen's, in reach.
frame main
# A saved frame from a larger screen, 300 pixels left of this one's edge,
# is moved inside when it is applied.
type local sets : env XDG_DATA_HOME
key Return
type copy gui/frame_off.plist "`sets'/Orvel/Orvel 14/offscreen.plist"
key Return
type window manage prefs load offscreen
key Return
wait
frame main
