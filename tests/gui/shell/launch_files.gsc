#! args dta/r118_lsf.dta macro_levels.do
# Files handed over at launch open once start-up is done, in their order:
# a dataset with use (the working folder becomes its folder), a do-file in
# the editor as the preference asks.
wait
show main/winInfoView
show DoEdit/tabBar
click main/commandView
type pwd
key Return
wait
show main/winInfoView
