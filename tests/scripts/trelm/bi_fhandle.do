* any line end ends a line: CR LF, LF, and the last line without one
trelm: _chdir("")
trelm: unlink("t.bin"); fh = fopen("t.bin", "w"); fwrite(fh, char((97, 13, 10, 98, 10, 99))); fclose(fh)
trelm: fh = fopen("t.bin", "r"); fget(fh); fget(fh); fget(fh); rows(fget(fh)); fclose(fh)
trelm: fh = fopen("t.bin", "r"); ascii(fgetnl(fh)), ascii(fgetnl(fh)), ascii(fgetnl(fh)); fclose(fh)
trelm: _fopen("t.bin", "w")
trelm: fopen("t.bin", "x")
trelm: fclose(50)
trelm: fclose(-1)
* a long line comes in pieces of 32,768 bytes
trelm: unlink("t.bin"); fh = fopen("t.bin", "w"); fput(fh, "x" * 40000); fclose(fh)
trelm: fh = fopen("t.bin", "r"); strlen(fget(fh)), strlen(fget(fh)); fclose(fh)
* unlink: a missing file is no error; a URL cannot be erased
trelm: unlink("t.bin"); unlink("t.bin"); _unlink("~/t.bin"); _fopen("t.bin", "r")
trelm: unlink("http://example.org/x")
trelm: _unlink("http://example.org/x")
trelm: unlink("")
trelm: unlink(1)
* a URL is read through the network layer: one it refuses fails before any connection
trelm: _fopen("http://example.org:80x", "r")
* temporary file names are fresh each time
trelm: a = tmpfilename(); b = tmpfilename(); a != b, strpos(a, c("tmpdir")) == 1
* fifty handles at most
trelm
h = J(1, 50, .)
for (i = 1; i <= 50; i++) h[i] = fopen("t.bin", "a")
h[1], h[50]
_fopen("t.bin", "a")
fopen("t.bin", "a")
for (i = 1; i <= 50; i++) fclose(h[i])
end
* a handle marked for autoclose closes with the statement that marked it
trelm: fh = fopen("t.bin", "r"); fautoclose(fh)
trelm: fclose(fh)
* a matrix record: 107 bytes for a 2 x 3 real, read back whole
trelm: unlink("m.bin"); fh = fopen("m.bin", "w"); fputmatrix(fh, J(2, 3, 1)); fclose(fh)
trelm: fh = fopen("m.bin", "r"); _fseek(fh, 0, 1); fseek(fh, 0, -1); fgetmatrix(fh) == J(2, 3, 1); fclose(fh)
trelm: fh = fopen("m.bin", "r"); ascii(fread(fh, 9)); fclose(fh)
trelm: unlink("m.bin"); fh = fopen("m.bin", "w"); fputmatrix(fh, J(0, 0, .)); fputmatrix(fh, ("ab", "")); fclose(fh)
trelm: fh = fopen("m.bin", "r"); x = fgetmatrix(fh); rows(x), cols(x); fgetmatrix(fh); x = fgetmatrix(fh); rows(x), cols(x), fstatus(fh); eltype(x); fclose(fh)
* pointers to one matrix come back pointing to one matrix
trelm
a = (1, 2)
p = (&a, &a)
unlink("m.bin")
fh = fopen("m.bin", "w")
fputmatrix(fh, p)
fclose(fh)
fh = fopen("m.bin", "r")
q = fgetmatrix(fh)
fclose(fh)
*(q[1]) = (7, 8)
*(q[2]), a
end
* damaged records: a short file, a newer format byte
trelm: fh = fopen("m.bin", "r"); s = fread(fh, 30); fclose(fh); unlink("m.bin"); fh = fopen("m.bin", "w"); fwrite(fh, s); fclose(fh)
trelm: fh = fopen("m.bin", "r"); _fgetmatrix(fh); fstatus(fh); fclose(fh)
trelm: unlink("m.bin"); fh = fopen("m.bin", "w"); fwrite(fh, "MOTOP" + char((0, 3, 2))); fclose(fh)
trelm: fh = fopen("m.bin", "r"); _fgetmatrix(fh); fstatus(fh); fseek(fh, 0, -1); fgetmatrix(fh)
trelm: fclose(0); unlink("m.bin"); unlink("t.bin")
