do ../../fixtures/mixed_eol.do
do ../../fixtures/mixed_eol.do, nostop
do ../../fixtures/exit459.do
do ../../fixtures/nosuch.do
do ../../fixtures/nosuch
run ../../fixtures/quiet.do
run ../../fixtures/recurse.do
do
include ../../fixtures/quiet.do extra
do ../../fixtures/quiet.do, bogus
