* The built-in command comes first; with all the ado-files it hides follow.
shell rm -rf which_cases_dir
shell mkdir -p which_cases_dir
shell printf '*! an ado-file the built-in hides\nprogram generate\nend\n' > which_cases_dir/generate.ado
shell printf '*! unreachable\n' > which_cases_dir/1bad.ado
shell printf 'program mine\nend\n' > which_cases_dir/mine.ado
global S_ADO which_cases_dir
which g
which generate, all
* A word that is no name is never looked for as a file, even when one exists.
which 1bad
* unabcmd leaves the full name in r(cmd), and nothing when it fails.
unabcmd g
display "`r(cmd)'"
unabcmd mine
display "`r(cmd)'"
unabcmd nosuch
display "[`r(cmd)']"
shell rm -rf which_cases_dir
