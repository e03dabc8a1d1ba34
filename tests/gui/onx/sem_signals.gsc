#! wm
# Written by make-sem-signals: the SEM builder's New (Ctrl+N, twice) and a
# click on a box, through the X server, are answered every time, with data
# in memory, after cd and after a cancelled Quit: nothing without the
# model (they are off), the model's lines with it, its error when it fails.
xclick main/commandView
xtype set obs 5
xkey Return
wait
xclick main/commandView
xtype generate x = _n
xkey Return
wait
xclick main/commandView
xtype run sem/sg_wide_diagram.do d1
xkey Return
wait
# data in memory, none: a click on the box
xclick main/commandView
xtype cls
xkey Return
wait
xclick SEM/canvas
wait
show main/winInfoView
alerts
# data in memory, none: Ctrl+N twice
xclick main/commandView
xtype cls
xkey Return
wait
xclick SEM/tabBar
front SEM
xkey Ctrl+N
wait
xclick SEM/tabBar
front SEM
xkey Ctrl+N
wait
show main/winInfoView
alerts
xclick SEM/tabBar
front SEM
xkey Ctrl+W
wait
state SEM
xclick main/commandView
xtype drop _all
xkey Return
wait
xclick main/commandView
xtype cd project
xkey Return
wait
xclick main/commandView
xtype run ../sem/sg_wide_diagram.do d1
xkey Return
wait
# after cd, none: a click on the box
xclick main/commandView
xtype cls
xkey Return
wait
xclick SEM/canvas
wait
show main/winInfoView
alerts
# after cd, none: Ctrl+N twice
xclick main/commandView
xtype cls
xkey Return
wait
xclick SEM/tabBar
front SEM
xkey Ctrl+N
wait
xclick SEM/tabBar
front SEM
xkey Ctrl+N
wait
show main/winInfoView
alerts
xclick SEM/tabBar
front SEM
xkey Ctrl+W
wait
state SEM
xclick main/commandView
xtype cd ..
xkey Return
wait
xclick main/commandView
xtype set obs 5
xkey Return
wait
xclick main/commandView
xtype run sem/sg_wide_diagram.do d1
xkey Return
wait
xclick main/commandView
front main
answer user key Escape
xkey Ctrl+Q
wait
alerts
state SEM
xclick main/commandView
xtype run sem/sg_wide_diagram.do d1
xkey Return
wait
# after a cancelled Quit, none: a click on the box
xclick main/commandView
xtype cls
xkey Return
wait
xclick SEM/canvas
wait
show main/winInfoView
alerts
# after a cancelled Quit, none: Ctrl+N twice
xclick main/commandView
xtype cls
xkey Return
wait
xclick SEM/tabBar
front SEM
xkey Ctrl+N
wait
xclick SEM/tabBar
front SEM
xkey Ctrl+N
wait
show main/winInfoView
alerts
xclick SEM/tabBar
front SEM
xkey Ctrl+W
wait
state SEM
xclick main/commandView
xtype drop _all
xkey Return
wait
xclick main/commandView
xtype run sem/sg_model.do
xkey Return
wait
xclick main/commandView
xtype set obs 5
xkey Return
wait
xclick main/commandView
xtype generate x = _n
xkey Return
wait
xclick main/commandView
xtype run sem/sg_wide_diagram.do d1
xkey Return
wait
# data in memory, model: a click on the box
xclick main/commandView
xtype cls
xkey Return
wait
xclick SEM/canvas
wait
show main/winInfoView
alerts
# data in memory, model: Ctrl+N twice
xclick main/commandView
xtype cls
xkey Return
wait
xclick SEM/tabBar
front SEM
xkey Ctrl+N
wait
xclick SEM/tabBar
front SEM
xkey Ctrl+N
wait
show main/winInfoView
alerts
xclick SEM/tabBar
front SEM
xkey Ctrl+W
wait
state SEM
xclick main/commandView
xtype drop _all
xkey Return
wait
xclick main/commandView
xtype cd project
xkey Return
wait
xclick main/commandView
xtype run ../sem/sg_wide_diagram.do d1
xkey Return
wait
# after cd, model: a click on the box
xclick main/commandView
xtype cls
xkey Return
wait
xclick SEM/canvas
wait
show main/winInfoView
alerts
# after cd, model: Ctrl+N twice
xclick main/commandView
xtype cls
xkey Return
wait
xclick SEM/tabBar
front SEM
xkey Ctrl+N
wait
xclick SEM/tabBar
front SEM
xkey Ctrl+N
wait
show main/winInfoView
alerts
xclick SEM/tabBar
front SEM
xkey Ctrl+W
wait
state SEM
xclick main/commandView
xtype cd ..
xkey Return
wait
xclick main/commandView
xtype set obs 5
xkey Return
wait
xclick main/commandView
xtype run sem/sg_wide_diagram.do d1
xkey Return
wait
xclick main/commandView
front main
answer user key Escape
xkey Ctrl+Q
wait
alerts
state SEM
xclick main/commandView
xtype run sem/sg_wide_diagram.do d1
xkey Return
wait
# after a cancelled Quit, model: a click on the box
xclick main/commandView
xtype cls
xkey Return
wait
xclick SEM/canvas
wait
show main/winInfoView
alerts
# after a cancelled Quit, model: Ctrl+N twice
xclick main/commandView
xtype cls
xkey Return
wait
xclick SEM/tabBar
front SEM
xkey Ctrl+N
wait
xclick SEM/tabBar
front SEM
xkey Ctrl+N
wait
show main/winInfoView
alerts
xclick SEM/tabBar
front SEM
xkey Ctrl+W
wait
state SEM
xclick main/commandView
xtype drop _all
xkey Return
wait
xclick main/commandView
xtype run sem/sg_failing_model.do
xkey Return
wait
xclick main/commandView
xtype set obs 5
xkey Return
wait
xclick main/commandView
xtype generate x = _n
xkey Return
wait
xclick main/commandView
xtype run sem/sg_wide_diagram.do d1
xkey Return
wait
# data in memory, failing model: a click on the box
xclick main/commandView
xtype cls
xkey Return
wait
xclick SEM/canvas
wait
show main/winInfoView
alerts
# data in memory, failing model: Ctrl+N twice
xclick main/commandView
xtype cls
xkey Return
wait
xclick SEM/tabBar
front SEM
xkey Ctrl+N
wait
xclick SEM/tabBar
front SEM
xkey Ctrl+N
wait
show main/winInfoView
alerts
xclick SEM/tabBar
front SEM
xkey Ctrl+W
wait
state SEM
xclick main/commandView
xtype drop _all
xkey Return
wait
xclick main/commandView
xtype cd project
xkey Return
wait
xclick main/commandView
xtype run ../sem/sg_wide_diagram.do d1
xkey Return
wait
# after cd, failing model: a click on the box
xclick main/commandView
xtype cls
xkey Return
wait
xclick SEM/canvas
wait
show main/winInfoView
alerts
# after cd, failing model: Ctrl+N twice
xclick main/commandView
xtype cls
xkey Return
wait
xclick SEM/tabBar
front SEM
xkey Ctrl+N
wait
xclick SEM/tabBar
front SEM
xkey Ctrl+N
wait
show main/winInfoView
alerts
xclick SEM/tabBar
front SEM
xkey Ctrl+W
wait
state SEM
xclick main/commandView
xtype cd ..
xkey Return
wait
xclick main/commandView
xtype set obs 5
xkey Return
wait
xclick main/commandView
xtype run sem/sg_wide_diagram.do d1
xkey Return
wait
xclick main/commandView
front main
answer user key Escape
xkey Ctrl+Q
wait
alerts
state SEM
xclick main/commandView
xtype run sem/sg_wide_diagram.do d1
xkey Return
wait
# after a cancelled Quit, failing model: a click on the box
xclick main/commandView
xtype cls
xkey Return
wait
xclick SEM/canvas
wait
show main/winInfoView
alerts
# after a cancelled Quit, failing model: Ctrl+N twice
xclick main/commandView
xtype cls
xkey Return
wait
xclick SEM/tabBar
front SEM
xkey Ctrl+N
wait
xclick SEM/tabBar
front SEM
xkey Ctrl+N
wait
show main/winInfoView
alerts
xclick SEM/tabBar
front SEM
xkey Ctrl+W
wait
state SEM
xclick main/commandView
xtype drop _all
xkey Return
wait
