# window manage reaches the desktop's windows: with no Viewer, forward
# viewer does nothing and succeeds; with one, forward brings it in front of
# the main window (a name no Viewer has changes nothing); close viewer
# closes it, and again with none open succeeds; print results and print
# viewer print the Results and the Viewer's page (answered by PDFs).
type window manage forward viewer
key Return
wait
show main/winInfoView
type file open f using u.txt, write
key Return
type file write f "first line" _n "second line" _n
key Return
type file close f
key Return
type file open f using fr.do, write
key Return
type file write f "window manage forward viewer" _n "window manage forward results" _n
key Return
type file close f
key Return
type file open f using fc.do, write
key Return
type file write f "window manage forward viewer" _n "window manage forward command" _n
key Return
type file close f
key Return
wait
type view u.txt
key Return
wait
state Viewer/keyedithwnd
click main/commandView
state main/commandView
type window manage forward viewer
key Return
wait
state Viewer/keyedithwnd
state main/commandView
click main/commandView
type window manage forward viewer nosuch
key Return
wait
state main/commandView
# From do-files: the Viewer comes forward, then the Results take the keys;
# again, then the Command pane takes them.
type do fr.do
key Return
wait
state Viewer/keyedithwnd
state main/winInfoView
click main/commandView
type do fc.do
key Return
wait
state Viewer/keyedithwnd
state main/commandView
panel v.pdf
type window manage print viewer
key Return
wait
# The print panel, over the Viewer, leaves the keys there.
state Viewer/keyedithwnd
click main/commandView
type window manage close viewer
key Return
wait
type translate @Viewer t.txt
key Return
type window manage close viewer
key Return
wait
panel r.pdf
type window manage print results
key Return
wait
type shell pdftotext -layout v.pdf - | grep -e "line" > v.txt
key Return
wait
type type v.txt
key Return
type shell pdftotext -layout r.pdf - | grep -c "window manage" > r.txt
key Return
wait
type type r.txt
key Return
wait
show main/winInfoView
