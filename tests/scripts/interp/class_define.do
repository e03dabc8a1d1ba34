* classes typed at the prompt: typed members, initial values and their checks
class pt {
    double x = 1
    string s = "a"
    array a = {1, , 3}
    string e = .
    classwide:
    double n = 10
}
.p = .pt.new
di "`.p.x' [`.p.s'] [`.p.e'] `.p.n' `.p.a.arrnels' [`.p.a[1]'] [`.p.a[2]'] [`.p.a[3]']"
.p.s = 5
.p.x = "text"
.p.x = 7
.p.s = "a text longer than eight bytes"
di "`.p.x' `.p.s'"
* the same class again at the prompt; class exit outside a class program
class pt {
    double y
}
class exit
* values that cannot be declared
class bad1 {
    code c
}
class bad2 {
    code c = 5
}
class bad3 {
    double new = 1
}
class bad4 {
    double
}
class bad5 {
    nosuchclass m
}
.b = {1, 2
.b = {"x", ["a,b"], 3}
di "`.b.arrnels' `.b[1]' `.b[2]' `.b[3]'"
* a declaration after the colon of a section on the same line is ignored
class sec {
    classwide: double ignored = 1
    double kept = 2
}
.q = .sec.new
di "`.q.kept' [`.q.ignored']"
* assignments to names that do not exist declare them
.z = 5
.w = "words"
di "`.z' `.w'"
.z = 6
di "`.z'"
.z.y = 1
* class free drops several names at once
class free z w
di "[`.z'] [`.w']"
* any number of Global. prefixes name the global scope: in assignments, in
* references and in class free
.gv = 3
.Global.Global.gv = 7
di "`.gv' `.Global.gv' `.Global.Global.gv' `.Global.Global.Global.gv'"
.Global.gw = "w"
di "`.Global.Global.gw'"
class free .Global.Global.gv Global.Global.Global.gw
di "[`.gv'] [`.gw']"
