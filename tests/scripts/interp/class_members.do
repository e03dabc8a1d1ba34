* built-in member functions, arrays, keys as text and the built-in classes
class box {
    double w = 1
    array items = {"x", "y"}
}
.b = .box.new
.b.items.Arrpush "z"
.b.items.Arrpush `"say "hi""'
.b.items.Arrpush "z" more
.b.items.Arrpush "open
di `"`.b.items.arrnels' `.b.items[4]' `.b.items.arrindexof y' `.b.items.arrindexof none'"'
.b.items[2].Arrdropel
di "`.b.items.arrnels' [`.b.items[2]']"
.b.items.Arrpop
di "`.b.items.arrnels'"
.b.items[6] = "six"
di "`.b.items.arrnels' `.b.items[6]'"
.b.items.Arrdropall
di "`.b.items.arrnels'"
.b.w.arrnels
.b.w.classname
.b.items[0]
di "[`.b.items[0]'] [`.b.items[-1]']"
* keys handed out as text reach their object until it is freed
local k `.b.objkey'
di "`.`k'.w'"
.`k'.w = 5
di "`.b.w' `.b.ref_n' `.b.uname' "
local u1 `.b.uname'
.b2 = .box.new
local u2 `.b2.uname'
di `"`=("`u1'" != "`u2'")'"'
_cls free b
.b3 = .box.new
.b4 = .box.new
di "[`.`k'.w']"
.x = .`k'.w
.x = .__key(ffff).w
* objkey gives the key as text
.y = .b2.objkey
di "`.y'"
* the current object
.b2._set_to_active_context
di "`.w'"
._clear_active_context
di "`._loglevel'"
* built-in classes need no class file
.cb = .d_checkbox.new
forvalues i = 1/4 {
    _cls nameof cb instancemv[`i']
    di "`i': [`r(name)']"
}
di "`.cb.value' `.cb.disabled' `.cb.hidden' `.cb.isofclass d_control'"
.pb = .d_pboolean.new
di "`.pb.value' [`.pb.disabled'] `.pb.isofclass d_persistent' `.pb.isofclass d_property'"
.sv = .d_svector.new
di "`.sv.values.arrnels' `.sv.size' `.sv.position'"
.od = .odbc__info.new
di "`.od.TABLE.arrnels' `.od.classname'"
.cb.nosuch
