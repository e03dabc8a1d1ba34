* _sedi and the SEM builder's signals on the stand-in window: a diagram d
gdi init 6 4 255 255 255, sem name(d)
@show builder
* the tool by its toolbar name; a name not in the table is 0
_sedi modechange d Area
_sedi modechange d mSemAddText
_sedi modechange d Foo
_sedi modechange d Pointer extra
* the node class of the contextual toolbar; an unknown class keeps the old one
_sedi toolbar d sg__obsvarm
_sedi toolbar d bogus
_sedi toolbar d none
_sedi toolbar d sg__path
* a diagram window that does not exist: nothing happens
_sedi modechange nosuch Area
_sedi frob d
* estimation mode 0 or 1 only; sizes, one missing size is 0
_sedi estmode d 0.5
_sedi estmode d x
_sedi estmode d 1
_sedi latentsize d 40
_sedi observedsize d 30 20
_sedi undo d 1 "Add path"
_sedi redo d x "Add path"
_sedi dirty d 1
_sedi estimates d show
_sedi estimates_stale d 1
_sedi group d 2.7
_sedi group d two
_sedi stdized d 1
_sedi resize d 1
@show builder
* the property sheet, selections, dialogs and the stop box
_sedi propsheet_clear d
_sedi propsheet_add d Variable Name "x 1" "the name"
_sedi propsheet_refresh d
_sedi propsheet_reset d
_sedi selected d 3 4
_sedi showdialog d sg__textedit
_sedi showdialog d sem_opts "a b" c
_sedi stopbox d note "Nothing to do"
* busy
_sedi cursor d busy
_sedi cursor d busy
_sedi cursor d standard
_sedi cursor d frob
* the builder's model, as the signals' tests see it
trelm
class sgmodel {
void signal()
}
void sgmodel::signal(g, p, v, t) printf("%s: %s [%s] (%s)\n", g, p, v, t)
sg__global = sgmodel()
end
* signals: echoed at debug 3; the estimation mode sent is the other one
_sedi debug 3
_sedi estmode d 0
@sem estmode
_sedi modechange d GeneralizedResponseVariable
@sem add 10 20 110 60 0 0
@sem modechange
_sedi modechange d Path
@sem add 10 20 110 60 3 4
_sedi modechange d Pointer
@sem add 10 20 110 60 3 4
_sedi modechange d RegressionModel
@sem composite 320 240
@sem area 0 0 639 479
@sem moved 1.5 -2
@sem delete
@sem bezier 2 250 20
@sem endpoint 2 1.5707963267948966
* a renamed diagram signals under its new name
_sedi rename d d2
@sem delete
_sedi modechange d2 Pointer
_sedi debug 0
