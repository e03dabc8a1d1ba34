* a help file with tabs and INCLUDE lines (quoted names; a missing one stays)
help t1
chelp t1
* nesting stops after ten levels: the eleventh INCLUDE line shows as text
chelp nest
* the topic is normalised: case, runs of blanks and colons, function topics
chelp Linear  Regression
chelp linear:regression
chelp regress()
chelp trelm sqrt()
* a return-code topic names itself r() when it is missing
chelp r(601)
chelp r( 601)
* redirect files: three are followed, a fourth is not
chelp redir1
chelp redir0
* an alias file maps a topic to another (lhelp_alias.maint)
chelp linreg2
man linreg2
* no topic is the help file of help itself
help
* _findhlpalias: a key with a blank or a tab after it, as typed
_findhlpalias reg
display "`r(name)'"
_findhlpalias linreg
display "`r(name)'"
capture noisily _findhlpalias zz
display _rc "`r(name)'"
_findhlpalias Reg
_findhlpalias
_findhlpalias reg extra
* {findalias} in ovtx text reads the ovtx-alias file (oovtx_alias.maint),
* its target trimmed; an unknown key shows the directive as it stands
chelp aliases
* a paragraph is commonly one line: lines of 300 bytes and longer come
* whole, every word once and in order, tabs expanded
help para
