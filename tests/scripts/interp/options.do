do ../../fixtures/quiet.do, stop(1)
do ../../fixtures/quiet.do, nost
do ../../fixtures/quiet.do, nostop nosuch(1 2)
do ../../fixtures/quiet.do, nostop(
do ../../fixtures/quiet.do, title("a)
do ../../fixtures/quiet.do, a(b(c) d) e
