# The SEM window's contextual strip: the model's "toolbar" lays out the
# controls of the selection's kind; a field sends its setting when Return or
# leaving it ends a change, a combo when an item is picked, a button when it
# is clicked; the group pop-up follows the model's "group".
click main/commandView
type run sem/sg_model.do
key Return
wait
click main/commandView
type gdi init 6 4 255 255 255, sem name(sem1)
key Return
wait
click main/commandView
type gdi objectbgn rectangle
key Return
wait
click main/commandView
type gdi rectangle 2000 4000 5000 8000
key Return
wait
click main/commandView
type gdi objectend
key Return
wait
click main/commandView
type gdi objectbgn rectangle
key Return
wait
click main/commandView
type gdi rectangle 7000 4000 10000 8000
key Return
wait
click main/commandView
type gdi objectend
key Return
wait
click main/commandView
type gdi objectbgn rectangle
key Return
wait
click main/commandView
type gdi rectangle 12000 4000 15000 8000
key Return
wait
click main/commandView
type gdi objectend
key Return
wait
click main/commandView
type gdi objectbgn rectangle
key Return
wait
click main/commandView
type gdi rectangle 17000 4000 20000 8000
key Return
wait
click main/commandView
type gdi objectend
key Return
wait
click main/commandView
type gdi objectbgn rectangle
key Return
wait
click main/commandView
type gdi rectangle 22000 4000 25000 8000
key Return
wait
click main/commandView
type gdi objectend
key Return
wait
click main/commandView
type gdi end
key Return
wait
click main/commandView
type .__SEMG = .null.new
key Return
wait
click main/commandView
type .__SEMG.Declare dbsettings = .null.new
key Return
wait
# The model selects objects by number and hears nothing back; a negative
# number clears the selection with 125, as an empty list does without.
click main/commandView
type cls
key Return
wait
click main/commandView
type _sedi selected sem1 0 2 4
key Return
wait
show SEM/canvas
click main/commandView
type _sedi selected sem1 2 -1
key Return
wait
show SEM/canvas
click main/commandView
type _sedi selected sem1 1
key Return
wait
click main/commandView
type _sedi selected sem1
key Return
wait
show SEM/canvas
show main/winInfoView
# A path: its constraint and Properties; a covariance adds the mirror.
click main/commandView
type _sedi toolbar sem1 sg__path
key Return
wait
show SEM/ctsToolbar
click main/commandView
type _sedi toolbar sem1 sg__cov
key Return
wait
show SEM/ctsToolbar
# An exogenous latent: name, mean and variance.
click main/commandView
type .__SEMG.dbsettings.Declare string isexog = "1"
key Return
wait
click main/commandView
type .__SEMG.dbsettings.Declare string lname = "F1"
key Return
wait
click main/commandView
type _sedi toolbar sem1 sg__latvar
key Return
wait
show SEM/ctsToolbar
grab SEM/ctsToolbar sem-contextual-strip
# The variance typed and ended by Return sends its setting and Draw once;
# the same text ended again, by Return or by leaving the field, nothing.
click main/commandView
type cls
key Return
wait
click SEM/ctsToolbar/10011
type 1
key Return
wait
click SEM/ctsToolbar/10011
key Return
click SEM/ctsToolbar/10010
wait
show main/winInfoView
# Leaving a changed field ends its editing too.
click main/commandView
type cls
key Return
wait
click SEM/ctsToolbar/10010
type 0
click SEM/ctsToolbar/10011
wait
show main/winInfoView
# A latent name with a blank: the alert, nothing sent.
click main/commandView
type cls
key Return
wait
click SEM/ctsToolbar/10003
key Ctrl+A
type a b
answer Return
key Return
wait
alerts
click SEM/ctsToolbar/10010
wait
alerts
show SEM/ctsToolbar/10003
show main/winInfoView
# An endogenous latent: name, intercept, the error group; a rotate button
# sends at each click.
click main/commandView
type .__SEMG.dbsettings.isexog = "0"
key Return
wait
click main/commandView
type _sedi toolbar sem1 sg__latvar
key Return
wait
click main/commandView
type cls
key Return
wait
show SEM/ctsToolbar
click SEM/ctsToolbar/10006
wait
click SEM/ctsToolbar/10006
wait
show main/winInfoView
# An error variable's label holding double quotes goes in compound quotes;
# one holding a compound quote's end sends nothing but a beep.
click main/commandView
type _sedi toolbar sem1 sg__errvar
key Return
wait
click main/commandView
type cls
key Return
wait
show SEM/ctsToolbar
click SEM/ctsToolbar/10023
type say "hi" $x
key Return
wait
click SEM/ctsToolbar/10023
key Ctrl+A
type a"'b
beeps
key Return
wait
beeps
show main/winInfoView
# An observed variable's combo lists the dataset's variables; a pick sends
# the variable, a name typed that is none the alert.
click main/commandView
type set obs 1
key Return
wait
click main/commandView
type generate x1 = 1
key Return
wait
click main/commandView
type generate x2 = 2
key Return
wait
click main/commandView
type .__SEMG.dbsettings.Declare string varname = "x1"
key Return
wait
click main/commandView
type _sedi toolbar sem1 sg__obsvar
key Return
wait
click main/commandView
type cls
key Return
wait
show SEM/ctsToolbar
show SEM/ctsToolbar/10000
pick SEM/ctsToolbar/10000 1
wait
click SEM/ctsToolbar/10000
key Ctrl+A
type 2x
answer Return
key Return
wait
alerts
show main/winInfoView
# A multinomial response: level "2" picked with variable y sends 2.y; the
# family and link offers only its choices.
click main/commandView
type .__SEMG.dbsettings.Declare string familylink = "multinomial logit"
key Return
wait
click main/commandView
type .__SEMG.dbsettings.Declare string basename = "y"
key Return
wait
click main/commandView
type .__SEM_STYLES_LABEL = .null.new
key Return
wait
click main/commandView
type .__SEM_STYLES_LABEL.Declare array familylink = {"Gaussian, identity", "Multinomial, logit"}
key Return
wait
click main/commandView
type .__SEM_STYLES_LABEL.Declare array cts__level = {"1", "2"}
key Return
wait
click main/commandView
type .__SEM_STYLES = .null.new
key Return
wait
click main/commandView
type .__SEM_STYLES.Declare array familylink = {"gaussian identity", "multinomial logit"}
key Return
wait
click main/commandView
type .__SEM_STYLES.Declare array cts__level = {"1", "2"}
key Return
wait
click main/commandView
type _sedi toolbar sem1 sg__glmresp
key Return
wait
click main/commandView
type cls
key Return
wait
show SEM/ctsToolbar
show SEM/ctsToolbar/10024
pick SEM/ctsToolbar/10026 1
wait
pick SEM/ctsToolbar/10024 0
wait
show main/winInfoView
# The group pop-up: filled and offered from the model's names, a pick sends
# GroupID; "group -1" disables it and keeps its items.
click main/commandView
type .__SEMG.dbsettings.Declare array groups = {"male", "female"}
key Return
wait
click main/commandView
type _sedi group sem1 1
key Return
wait
click main/commandView
type cls
key Return
wait
show SEM/groupPopupButton
state SEM/toolbar/Group
pick SEM/groupPopupButton 0
wait
show main/winInfoView
click main/commandView
type _sedi group sem1 -1
key Return
wait
state SEM/toolbar/Group
show SEM/groupPopupButton
# A second diagram's tab: the strip and the pop-up are its own; the first
# diagram's "toolbar" lays nothing out until its tab is selected again.
click main/commandView
type gdi init 6 4 255 255 255, sem name(sem2)
key Return
wait
click main/commandView
type gdi end
key Return
wait
show SEM/tabBar
show SEM/ctsToolbar
state SEM/toolbar/Group
click main/commandView
type _sedi toolbar sem1 sg__path
key Return
wait
show SEM/ctsToolbar
click SEM/ctsToolbar
menu selectNextTabItem
show SEM/tabBar
show SEM/ctsToolbar
state SEM/toolbar/Group
