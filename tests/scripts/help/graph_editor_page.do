* The Graph Editor's page says which graphs it edits and why the graphs
* drawn here (gr7, gdi, files) do not open in it.
help graph_editor
* as the page says, the graph commands are not here
set obs 2
generate x = _n
capture noisily graph twoway scatter x x
