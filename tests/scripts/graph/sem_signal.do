* The SEM builder's action commands and its save, on the stand-in window
gdi init 6 4 255 255 255, sem name(sem1)
do ../../fixtures/sem/sg_model.do
* level 3: the signal is echoed as a command, then the model prints
_sedi debug 3
@semact estimate
@semact align_htop
@semact group 2
* the toggles read the estimates shown; none: nothing is sent
@semact toggle_est
_sedi estimates sem1 hide
@semact toggle_est
_sedi stdized sem1 1
@semact toggle_stdized
* New has no object name; Exit is not sent under certification
@semact new
_sedi cert 1
@semact exit
_sedi cert 0
@semact exit
* a value typed into a control: blanks at its ends go, double quotes and
* macro characters reach the model as typed
global x expanded
local y expanded
@semsignal Label   cost $x of `y' says "hi"  
* a mixed selection's placeholder, or a value that would leave its
* quotes, sends nothing
@semsignal Label a<multiple>b
@semsignal Label x"'y
* level 2: the same signals run unseen
_sedi debug 2
@semact estimate
@semact select_cov
* Save runs at once and answers the model's code
_sedi debug 3
@semsave d1.ovsem
@semsave bad.ovsem
* the path reaches the model as it stands, macro characters and all
@semsave my$x.ovsem
@semsave `y'.ovsem
_sedi debug 0
@semsave d1.ovsem
* a renamed diagram signals under its new name
_sedi rename sem1 sem2
@semact clone
