* _byobs runs its subcommands observation by observation
set obs 6
generate x = _n
generate s = 0
* a one-line block with in and if: a running sum over observations 2 to 5
_byobs { update s = s[_n-1] + x if _n > 1 } in 2/5
list, noobs
* a block over several lines; later subcommands see what earlier ones stored
_byobs {
  * a comment
  update s = x * 10, missval(-1)

  u x = x + s if x > 3
}
list, noobs
* a missing result stores the missval() value
_byobs { update s = ., missval(-1) } if x > 40
list, noobs
* an updated variable leaves the sort order
sort x s
by x (s): count if 0
_byobs { update s = s + 1 }
by x (s): count if 0
by x: count if 0
* a line that is no subcommand fails, and the rest of the block is read
_byobs {
  update s = 1
  display "not run"
  update s = 2
}
list s in 1, noobs
* errors
_byobs { update s = 1 } foo
_byobs { update s = 1 } in 2/3, opt
_byobs { update nosuch = 1 }
_byobs { update s 1 }
_byobs { update }
_byobs { update s = 1, bad }
_byobs { update s = 1 } in 3/2
_byobs update s = 1
_byobs { score s b }
* a skipped block is passed over whole
if 0 {
  _byobs {
    update s = 5
  }
  _byobs { update s = 6 }
}
list s in 1, noobs
* score: a linear combination with coefficients from the one-row matrix that matrix list shows
generate y = .
matrix b = (2, 1)
matrix colnames b = x _cons
matrix list b
_byobs { score y b }
list x y, noobs
* an equation by name or by number; a missing regressor takes missvec()'s element, else missval()
matrix e = (1, 0, 10, 100)
matrix colnames e = a:x a:_cons z:x z:_cons
_byobs { score y e, equation(z) }
list x y, noobs
replace x = . in 2
matrix m = (-50, 0)
_byobs { score y e, equation(#1) missvec(m) } in 1/3
list x y in 1/3, noobs
_byobs { score y e, missval(-7) } in 2
display y[2]
* score's errors: two rows, no such equation, a column that names no variable, a short missvec()
matrix t = (1 \ 2)
_byobs { score y t }
_byobs { score y e, equation(w) }
_byobs { score y e, equation(#3) }
matrix colnames b = nosuch _cons
_byobs { score y b }
matrix s1 = (1)
_byobs { score y e, missvec(s1) }
