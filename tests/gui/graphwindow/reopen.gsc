# A graph file played into the window that already shows a graph: the
# played records were not drawn as they came, so the view draws the whole
# record again once the graph is complete (the shot shows the points).
type set obs 50
key Return
wait
type generate x = _n
key Return
wait
type graph7 x x, saving(g7t, replace)
key Return
wait
type graph7 using g7t
key Return
wait
state Graph
state Graph/view
grab Graph graph-reopened
