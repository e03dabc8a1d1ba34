* members of a release too old or too new are passed over with a note
global S_ADO "../../fixtures/trelm/mlibrel"
set trelmlibs "lnewer lolder"
trelm mlib query
trelm: newer()
trelm: older()
* a too-new member in the first library, a usable one in the second
trelm: both()
trelm describe using lnewer
trelm which both()
trelm clear
