* which names the built-in command a word abbreviates
which g
which glo
which gen.ado
which "unabcmd"
* gph is a built-in command only before version 8
version 7
which gph
version 14.2
which gph
* words that are neither built in nor ado-files, and files of other kinds
which nosuch
which 1abc
which foo.xyz
which nosuch.ovhlp
which
which g, bad
* ado-files along the search path, with their version lines
global S_ADO "../../fixtures/ado"
which greet
which greet.ado
shell rm -rf which_scratch
shell mkdir -p which_scratch/m which_scratch/g which_scratch/second
shell printf '*! version 1.2.0\n*! second line\nprogram mine\n*! lower down still counts\nend\n  *! indented does not\n*\n' > which_scratch/m/mine.ado
shell printf '*! version 0.9 in the second folder' > which_scratch/second/mine.ado
shell printf '{ovtx}\n{* *! version 2.0 of the help}{...}\n*! not a help version line\n{title:mine}\n' > which_scratch/m/mine.ovhlp
shell printf 'ELF..pluginversionnumber*! plugin 1.1\000..pluginversionnumber*! second\n..pluginversionnumber*! cut\n' > which_scratch/m/mine.plugin
shell printf '*! g.ado, hidden behind the built-in command\n' > which_scratch/g/g.ado
global S_ADO "which_scratch;which_scratch/second"
which mine
which mine, all
which mine.ovhlp
which mine.plugin
which mine.dlg
which g
which g, all
* unabcmd leaves the full name in r(cmd)
program define un
  unabcmd `0'
  local cmd `r(cmd)'
  macro list _cmd
end
un g
un glo
un _xtz
un reg
un olog
un oprob
un opr
un o
un .
un mine
un nosuch
un a b
un 1x
un
* type shows a file
shell printf 'one\ttwo\tthree\n\001ctl\r\nlf cr\n\rcr only\rno line end' > which_scratch/t.txt
type which_scratch/t.txt
type which_scratch/t.txt, showtabs
type which_scratch/t.txt, lines(2)
cat which_scratch/t.txt, lines(1)
type which_scratch/m/mine.ado, starbang
type which_scratch/m/mine.ovhlp
shell printf '{ovtx}\n{txt}plain {bf:bold} text\n{p 0 4}a paragraph{p_end}\n' > which_scratch/m/page.ovtx
type which_scratch/m/page.ovtx
type which_scratch/m/page.ovtx, asis
type which_scratch/m/mine.ado, ovtx
type which_scratch/t.txt, lines(x)
type which_scratch/t.txt, nosuch
shell rm -rf which_scratch
