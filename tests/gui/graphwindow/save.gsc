# Saving a graph from its window. A graph without a name: Save As u.gph
# writes the as-is file, byte for byte what _asis save writes, and Save
# writes it there again without asking, as does the User menu's savegr;
# printgr prints it; PNG chosen
# with x.gph saves the same file, x.png the PNG translate writes of the
# window (1800 x 1200 pixels, not the window's), x.pdf one page of 432 x 288
# points. A live graph, its files there already: the engine's formats are
# typed as commands, quoted, with replace; plain EPS gives preview(off),
# any other choice preview(on); maximum JPEG quality writes a larger file
# than the JPEG that a PDF choice gives; PDF chosen without an extension
# gives a PDF with it; the panel asks before replacing a file that is
# there. A folder that is not there: the alert, nothing written.
type set obs 10
key Return
wait
type generate x = _n
key Return
wait
type graph7 x x
key Return
wait
click Graph:Graph/view
panel u.gph
menu saveDocumentAs
type _asis save v
key Return
wait
type shell cmp u.gph v.gph && echo same as _asis
key Return
wait
# Save keeps the name: no panel.
type erase u.gph
key Return
wait
click Graph:Graph/toolbar/Save
type shell cmp u.gph v.gph && echo saved again
key Return
wait
# printgr prints the current graph through the print panel.
panel p.pdf
type printgr
key Return
wait
type display _rc
key Return
wait
type shell pdfinfo p.pdf | grep Pages
key Return
wait
show main/winInfoView
type cls
key Return
wait
click Graph:Graph/view
panel x.gph 2
menu saveDocumentAs
click Graph:Graph/view
panel x.png 1
menu saveDocumentAs
click Graph:Graph/view
panel x.pdf 0
menu saveDocumentAs
type shell cmp x.gph v.gph && echo same as _asis; od -An -c -N 4 x.png; pdfinfo x.pdf | grep -e Pages -e "Page size"
key Return
wait
type translate @Graph t.png
key Return
wait
type shell cmp x.png t.png && echo as translate writes it; od -An -tu1 -j16 -N8 x.png
key Return
wait
# The User menu's savegr saves the current graph through the panel.
type window menu append item "ovUser" "SaveGraph" "XEQ savegr"
key Return
wait
panel s.gph
menu SaveGraph
type shell cmp s.gph v.gph && echo savegr saved it
key Return
wait
# The folder no is not there.
click Graph:Graph/view
answer Return
panel no/u.gph
menu saveDocumentAs
alerts
type confirm file no/u.gph
key Return
wait
show main/winInfoView
type cls
key Return
wait
type global S_ADO "graphwindow"
key Return
wait
type ._Gr_Global = .grglobal.new
key Return
wait
type ._Gr_Global.current_graph = "g1"
key Return
wait
type gdi init 6 4 255 255 255, live
key Return
wait
type gdi line 1000 1000 20000 20000
key Return
wait
type gdi end
key Return
wait
type shell touch a.gph a.ps a.eps
key Return
wait
show main/winInfoView
type cls
key Return
wait
# Each of those files is there: the panel asks before replacing it.
click Graph:g1/view
answer Yes
menu saveDocumentAs
grab filePanel graph-save-panel
panel a.gph 0
wait
click Graph:g1/view
answer Yes
panel a.ps 0
menu saveDocumentAs
wait
show main/winInfoView
type cls
key Return
wait
click Graph:g1/view
answer Yes
panel a.eps 10
menu saveDocumentAs
wait
click Graph:g1/view
answer Yes
panel a.eps 3
menu saveDocumentAs
wait
alerts
show main/winInfoView
type cls
key Return
wait
click Graph:g1/view
panel max.jpg 6
menu saveDocumentAs
click Graph:g1/view
panel high.jpg 2
menu saveDocumentAs
click Graph:g1/view
panel y 2
menu saveDocumentAs
type shell wc -c high.jpg max.jpg | sort -n | sed -n 2p | sed "s/.* //"; pdfinfo y.pdf | grep Pages
key Return
wait
show main/winInfoView
