* directories: made once, listed by kind and pattern, removed when empty
trelm: _chdir("")
trelm: _mkdir("zz1")
trelm: _mkdir("zz1")
trelm: dir(".", "dirs", "zz*")
trelm: _mkdir("  zz2/  "), _mkdir("/"), _mkdir("~/zz3", 1), _mkdir("no/such/parent")
trelm: direxists("zz1"), direxists("nosuch"), direxists(""), direxists(" zz1")
trelm: fh = fopen("zz1/a.txt", "w"); fclose(fh); fh = fopen("zz1/b.dat", "w"); fclose(fh)
trelm: rows(dir(".", "dirs", "zz*")), rows(dir("", "dirs", "")), rows(dir(".", "files", "zz*"))
trelm: dir("zz1", "files", "*.txt"), dir("zz1", "files", "*.txt", 1)
trelm: strofreal(rows(dir("zz1", "files", ""))), dir("zz1", "files", "?.dat")
trelm: rows(dir("zz1", "file", "*")), cols(dir("zz1", "file", "*")), rows(dir("nosuch", "files", "*")), rows(dir("zz1", "other", "*"))
* a link counts as what it leads to; a pipe is neither file nor directory
shell mkfifo zz1/pipe && ln -s a.txt zz1/link.txt && ln -s .. zz1/up
trelm: dir("zz1", "other", "*"), dir("zz1", "dirs", "*"), dir("zz1", "files", "l*")
shell rm zz1/pipe zz1/link.txt zz1/up
trelm: dir(1, "files", "*")
trelm: _rmdir("zz1")
trelm: unlink("zz1/a.txt"); unlink("zz1/b.dat"); _rmdir("zz1/"), direxists("zz1")
trelm: _rmdir("zz2"), _rmdir("~/zz3"), _rmdir("zz3")
* the working directory: pwd() ends in a slash; a failed change keeps it
trelm: _mkdir("sub"); _chdir("sub"); pwd(); _chdir("nosuch"); pwd(); _chdir(".."); _rmdir("sub")
trelm: _mkdir(1)
trelm: _mkdir("x", "1")
* path texts: URLs, absolute paths, suffixes and base names
trelm: pathisurl("abc://x/y"), pathisurl("c:/x"), pathisurl("a-1://"), pathisabs("~/x"), pathisabs("~user/x"), pathisabs("/x"), pathisabs("x")
trelm: pathsuffix("file.tar.gz"), pathsuffix("dir.d/file"), pathsuffix(".profile"), pathsuffix("a.verylongsuffix")
trelm: pathrmsuffix("dir.d/file"), pathrmsuffix("a.b.c"), pathbasename("a/b/c.txt"), pathbasename("c.txt")
trelm: pathasciisuffix("x.DO"), pathasciisuffix("x.do"), pathorvelsuffix("x.mlib"), pathorvelsuffix("x.txt")
trelm: adosubdir("foo.ado"), adosubdir("foo.style"), adosubdir("a.jar")
* joining: parent steps climb out of the first path
trelm: pathjoin("a/b/c", "../x"), pathjoin("a/b/", "x"), pathjoin("a", "/x"), pathjoin("abc", "../x"), pathjoin("", "x"), pathjoin("a", "")
trelm: pathjoin("a", "b" * 5290)
trelm: pathbasename(("a", "b"))
* home directories
trelm: _chdir(""); prochome("~/x.", 0) == pwd() + "x", prochome("~/x.", 1) == pwd() + "x.", prochome("~", 1) + "/" == pwd(), prochome("~/x.", .) == pwd() + "x."
trelm: prochome("a.", 0), prochome("a.b", 0), prochome("/x.", 1)
trelm: prochome("a", "0")
