* programs declared byable run under by: once (onecall) or once per group (recall)
set obs 6
generate x = 3 - (_n > 2) - (_n > 4)
generate y = 7 - _n
sort x
program once, byable(onecall)
  display "vars `_byvars' rc0 `_byrc0' by " _by() " index " _byindex() " last " _bylastcall() " from " _byn1() " to " _byn2()
  count
end
by x: once
by x, rc0: once
once
program each, byable(recall)
  display "vars `_byvars' index " _byindex() " last " _bylastcall() " from " _byn1() " to " _byn2()
  count if `_byindex' == _byindex()
  marksample touse
  count if `touse'
end
by x: each
* the marker variable and the locals are gone afterwards
list in 1, noobs
display "`_byindex'`_byvars'"
program nohead, byable(recall, noheader)
  display "group " _byindex() " of observations " _byn1() "-" _byn2()
  if _byindex() == 2 exit 459
end
by x: nohead
by x, rc0: nohead
* a program that re-sorts the data still gets its own group's header
program resort, byable(recall)
  generate long negy = -y
  sort negy
  drop negy
  display "group " _byindex() " first y in data " y[1]
end
by x: resort
list x y, noobs
* a called program is not under by; a program not declared byable is refused
program inner
  display "inner by " _by() " index " _byindex()
end
program outer, byable(recall)
  inner
end
sort x
by x: outer
by x: inner
* files and shells are refused inside a program by runs per group
program runsh, byable(recall)
  shell echo should not run
end
by x: runsh
program rundo, byable(recall)
  do nosuchfile
end
by x: rundo
* too few observations are no error for a group
program few, byable(recall, noheader)
  if _byindex() == 1 error 2001
  display "group " _byindex()
end
by x: few
* a program by runs may itself use by
program nested, byable(onecall)
  by `_byvars': count
end
by x: nested
* sortpreserve gives the program's caller the sort order back
program keeporder, sortpreserve
  count if `_sortindex' == _n
  generate negy = -y
  sort negy
  list x y, noobs
  drop negy
end
sort x y
keeporder
by x (y): count
list x y, noobs
program dropsort, sortpreserve
  drop y
end
dropsort
list, noobs
* rc0 goes on past a group that fails and says how it failed
program failing, byable(recall)
  if _byindex() == 1 exit 459
  display "group " _byindex() " ran"
end
sort x
by x, rc0: failing
by x: failing
