* blocks read from do-files and ado-files
do ../../fixtures/trelm/front_noend.do
do ../../fixtures/trelm/front_skip.do
do ../../fixtures/trelm/front_cont.do
global S_ADO "../../fixtures/trelm/ado"
trelm: real scalar frontado_pub(x) return(x+100)
frontado
* functions an ado-file defines are private to it
* nor do they replace a global function of the same name
trelm: frontado_pub(1)
trelm: frontado_twice(1)
