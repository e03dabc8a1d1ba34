# A fresh store lays the panes out by the screen's width: the offscreen
# screen is narrower than 1,280 points, so combined; Results above Command.
prefs interfaceLayout
prefs resultsViewFirst
prefs reviewViewFirst
# Widescreen: Review left, Variables right.
menu setInterfaceLayoutAction:0
prefs interfaceLayout
state main/leftSplitView
state main/rightColumn
grab main main-widescreen
# Combined: Review above the Variables in the left column, none on the right.
menu setInterfaceLayoutAction:1
prefs interfaceLayout
state main/leftSplitView
state main/rightColumn
grab main main-combined
# Choosing the layout in force changes nothing.
menu setInterfaceLayoutAction:1
prefs interfaceLayout
menu setInterfaceLayoutAction:0
state main/leftSplitView
state main/rightColumn
# Swapping Results and Command is remembered and the pane keeps the focus.
menu swapResultsAndCommandAction
prefs resultsViewFirst
state main/commandView
menu swapResultsAndCommandAction
prefs resultsViewFirst
menu swapReviewAndVariablesAction
prefs reviewViewFirst
# The title follows the dataset's file.
show main
type set obs 1
key Return
type generate x = 1
key Return
type save survey
key Return
wait
show main
