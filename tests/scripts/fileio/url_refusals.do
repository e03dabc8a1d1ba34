* URLs refused before any connection is made
quietly cd "`c(tmpdir)'"
file open h using a.txt, write
file write h "a" _n
file close h
copy gopher://127.0.0.1/x g.txt
copy http://127.0.0.1:100000/x g.txt
copy http://127.0.0.1:99999x g.txt
copy http://h:80x g.txt
copy "http://127.0.0.1/a b" g.txt
copy "http://127.0.0.1/a`=char(13)'Host: x" g.txt
copy "http://127.0.0.1/a`=char(10)'X: y" g.txt
local long = 2100*"a"
copy "http://127.0.0.1/`long'" g.txt
copy https://127.0.0.1:100000/x g.txt
copy FTP://127.0.0.1:1x0/x g.txt
* An https or ftp source nobody serves goes to the transfer library, which
* finds the connection refused
copy https://127.0.0.1:9/x g.txt
copy ftp://127.0.0.1:9/x g.txt
copy a.txt http://127.0.0.1/x.txt
file open w using "http://127.0.0.1/d.txt", write
confirm file g.txt
* With the proxy on and no proxy host nothing is sent
set httpproxy on
copy http://127.0.0.1/x p.txt
file open u using "http://127.0.0.1/x", read
set httpproxy off
* With debug on, the status texts and the failed lookup are shown
set debug on
copy http://x..y/a g.txt
set httpproxy on
copy http://127.0.0.1/x p.txt
set httpproxy off
set debug off
copy http://x..y/a g.txt
