* definitions in skipped blocks create nothing
if 0 {
    class skipped {
        double x = 1
    }
    _cls {
        new double y = 2
    }
}
.s = .skipped.new
di "[`.y']"
* logged edits of an object and their undoing
global S_ADO "classes"
class logged {
    double v = 0
    array __LOG = {}
}
.lg = .logged.new
_cls set logging on
.lg.v = 1
.lg.__LOG.Arrpush "<BeginCmd>"
.lg.v = 2
.lg.__LOG.Arrpush "<EndCmd>"
_cls set logging off
di "`.lg.__LOG.arrnels' [`.lg.__LOG[1]'] [`.lg.__LOG[3]']"
.lg._undoLOG
di "`.lg.__LOG.arrnels' [`.lg.__LOG[1]']"
.lg._undoLOG
di "`.lg.__LOG.arrnels'"
* the explicit Super form names the class to search from
class base {
    double b = 1
}
program base.who
    di "base's who for a `.classname'"
end
class derived {
    double d = 2
} , inherit(base)
program derived.who
    di "derived's who"
    .Super(base).who
end
.dv = .derived.new
.dv.who
.dv.Super(nosuch).who
* creators on arrays and scalars
.arr = {"a", "b"}
.cp = .arr.copy
.cp[1] = "changed"
.cl = .arr._clone
di "`.arr[1]' `.cp[1]' `.cl[1]' `.cl.arrnels'"
.arr[2].Arrdropel
.arr[2].Arrdropel
* a grid shifts its min and max members at or above a number
.gr = .grid.new
.gr.Declare double minrow = 2
.gr.Declare double maxrow = 5
.gr._shift_at gr row 3
di "`.gr.minrow' `.gr.maxrow'"
.gr._shift_at gr row notanumber
* a free of everything empties the name table
_cls free _all
_cls toplevel
di "[`r(list)']"
* an index beyond what memory can hold; a class that names itself as parent
.big = {1}
.big[2000000000] = 5
di "`.big.arrnels'"
class selfish {
    double x = 1
} , inherit(selfish)
