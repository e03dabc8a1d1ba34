# Ctrl+P prints the window in front, as its own Print does: a graph (twice
# in a row, from the graph window), the SEM builder its diagram (a box, no
# words), a Viewer its page, the script editor its document; with the main
# window in front the Results. Each print is answered by a PDF, whose words
# show what was printed (a graph's axis title "x", a command of the
# Results, a row of the page, the script's line); a graph's PDF in a
# folder that is not there is refused with the print's error.
type set more off
key Return
wait
type set obs 3
key Return
wait
type generate x = _n
key Return
wait
type graph7 x x
key Return
wait
click Graph:Graph/view
panel graph1.pdf
key Ctrl+P
panel graph2.pdf
key Ctrl+P
alerts
front
# A PDF in a folder that is not there is refused with the print's error,
# from the keys and from the graph toolbar's Print.
panel nosuch/graph.pdf
answer 0
key Ctrl+P
alerts
panel nosuch/graph.pdf
answer 0
click Graph/toolbar/Print
alerts
click main/commandView
type run sem/sg_box_diagram.do d1
key Return
wait
click SEM/tabBar
panel sem.pdf
key Ctrl+P
head sem.pdf 5
click main/commandView
type view viewer/plain.ovhlp
key Return
wait
click Viewer/winInfoView
panel viewer.pdf
key Ctrl+P
click main/commandView
type doedit
key Return
wait
click DoEdit/textView
type display "printed from the editor"
panel doedit.pdf
key Ctrl+P
click main/commandView
panel results.pdf
key Ctrl+P
alerts
type shell echo graph1: $(pdftotext graph1.pdf - | grep -o -E "^x$|graph7 x x|plain row one|printed from the editor" | sort -u) >> printed.txt
key Return
wait
type shell echo graph2: $(pdftotext graph2.pdf - | grep -o -E "^x$|graph7 x x|plain row one|printed from the editor" | sort -u) >> printed.txt
key Return
wait
type shell echo sem: $(pdftotext sem.pdf - | grep -o -E "^x$|graph7 x x|plain row one|printed from the editor" | sort -u) >> printed.txt
key Return
wait
type shell echo viewer: $(pdftotext viewer.pdf - | grep -o -E "^x$|graph7 x x|plain row one|printed from the editor" | sort -u) >> printed.txt
key Return
wait
type shell echo doedit: $(pdftotext doedit.pdf - | grep -o -E "^x$|graph7 x x|plain row one|printed from the editor" | sort -u) >> printed.txt
key Return
wait
type shell echo results: $(pdftotext results.pdf - | grep -o -E "^x$|graph7 x x|plain row one|printed from the editor" | sort -u) >> printed.txt
key Return
wait
type shell ls nosuch 2>&1 | head -1 >> printed.txt
key Return
wait
type cls
key Return
wait
type type printed.txt
key Return
wait
show main/winInfoView
