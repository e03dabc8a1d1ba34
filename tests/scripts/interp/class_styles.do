* graph objects take their attributes from the styles of the current scheme
global S_ADO "classes"
.scm = .null.new
.scm.Declare gobj = .null.new
.scm.gobj.Declare array _styles = {"thin", "thick"}
.scm.gobj.Declare array _refs = {}
.st1 = .null.new
.st1.Declare color = "red"
.st1.Declare width = 1
.scm.gobj._refs[1] = .st1.ref
local k `.scm.objkey'
set curscm "`k'"
.g = .gobj.new
di "`.g.color' [`.g.width'] `.g.styledex'"
.g.setstyle, style(thin)
di "`.g.color' `.g.width' `.g.styledex'"
* the style's attribute nodes are shared with the object
.st1.color = "blue"
di "`.g.color'"
* a style not loaded yet is read by the object's _read_style
.g.setstyle, style(thick)
* a name in neither list falls back to the scheme's style
.g.setstyle, style(nosuch)
.g._restyle 5
.g._restyle x
.g._reset_attrib
.g._reset_attrib st1 width
* a class already defined is skipped silently when its file loads again
.t = .twice.new
program drop twice
.t.hello
di "`.t.n'"
