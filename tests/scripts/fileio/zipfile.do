* _zipfile and _unzipfile, in a folder of their own under the home folder
shell mkdir -p ~/w/dir/empty ~/victim && cp ../../fixtures/zip/*.zip ~/w/
trelm: _chdir("~/w")
shell printf 'import sys, zipfile\nprint(*zipfile.ZipFile(sys.argv[1]).namelist())\n' > names.py
shell printf 'alpha\n' > a.txt && printf 'beta\n' > b.txt && printf 'inside\n' > dir/a.txt
* files go in the reverse of the order named
_zipfile out.zip a.txt b.txt
shell python3 names.py out.zip
* an existing archive is kept unless overwrite is given
shell cksum < out.zip > sum1
_zipfile out.zip a.txt b.txt
shell cksum < out.zip | cmp - sum1 && echo unchanged
_zipfile out.zip a.txt, overwrite level(10)
_zipfile out.zip a.txt, overwrite level(0)
_zipfile out.zip
_zipfile out.zip, overwrite
_zipfile
_zipfile out.zip a.txt, bogus
* a name that is neither a file nor a folder is reported and passed over
_zipfile two.zip nosuch a.txt
shell python3 names.py two.zip
* a folder stores its files under its name; empty folders are not stored
_zipfile d.zip dir
shell python3 names.py d.zip
* unpacking keeps existing files unless overwrite is given
shell rm b.txt
_unzipfile out.zip
shell cat a.txt b.txt
shell printf 'changed\n' > a.txt
_unzipfile out.zip a.txt, overwrite
shell cat a.txt
_unzipfile out.zip no.txt
_unzipfile nosuch.zip
_unzipfile
* a folder path is made as the entries need it
shell rm -r dir
_unzipfile d.zip
shell cat dir/a.txt
* with a password: another reader takes the right one and refuses a wrong
* one (whether at the check byte or, once in 256, at the data, so only the
* refusal is shown)
_zipfile p.zip a.txt b.txt, password(pw) level(9)
shell python3 -c "import zipfile; z = zipfile.ZipFile('p.zip'); print([i.flag_bits & 1 for i in z.infolist()], z.read('a.txt', pwd=b'pw'), z.read('b.txt', pwd=b'pw'))"
shell python3 -c "import zipfile; zipfile.ZipFile('p.zip').read('a.txt', pwd=b'x')" > /dev/null 2>&1 && echo read || echo refused
shell rm a.txt b.txt
_unzipfile p.zip
_unzipfile p.zip, password(pw)
shell cat a.txt b.txt
* an archive another writer encrypted: a wrong password is refused (the
* header's random bytes are fixed in this archive, so its check byte is too)
_unzipfile pw.zip, password(x)
shell ls secret.txt 2>&1 | sed 's/.*cannot access/cannot access/'
_unzipfile pw.zip, password(pw)
shell cat secret.txt
* entries of another writer: modes, deep paths, folders, links, names
* that would leave the folder and a name too long; each entry left out is
* named, the others are unzipped, and the command fails
capture noisily _unzipfile hostile.zip
display _rc
shell stat -c '%a %n' run.sh plain.txt && ls -d a/b emptydir && readlink lnk && ls ../victim && ls /abs.txt ../up.txt ../around.txt 2>&1 | sed 's/.*cannot access/cannot access/'
* named alone, such an entry is refused too
capture noisily _unzipfile hostile.zip ../up.txt
display _rc
shell date -r plain.txt '+%Y-%m-%d %H:%M:%S'
