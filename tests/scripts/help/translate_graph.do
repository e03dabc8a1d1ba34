* translate with a graph source before any graph was drawn
local d "`c(tmpdir)'"
translate @Graph "`d'/g.eps"
translate @Graph "`d'/g.png", height(400)
translate @Graph "`d'/g.eps", name(other)
translate "`d'/nosuch.gph" "`d'/g.eps"
translate notes "`d'/g.eps"
