* doubles in both byte orders; a write past the end changes nothing
trelm: _chdir("")
trelm: B=char(J(1,8,0)); bufput((2\1420),B,0,"%8z",1.5); ascii(B)[7]
trelm: bufput((2\1420),B,6,"%4b",1)
trelm: ascii(B)
trelm: bufput((1\1420),B,0,"%8z",1.5); ascii(B)
* integers with the storage types' missing codes, saturated and unsigned forms
trelm: bufput((2\1420),B,0,"%2b",(1,.,.b,40000)); ascii(B); bufget((2\1420),B,0,"%2b",4)
trelm: bufput((2\1420),B,0,"%1bu",(-1,300)); bufput((2\1420),B,2,"%1bs",300); ascii(B)[1..3]
* text fields stop at a NUL, binary fields keep every byte
trelm: bufput((2\1420),B,0,"%5s","abc"); ascii(B)[1..5]; bufget((2\1420),B,0,"%5s"); strlen(bufget((2\1420),B,0,"%5S"))
* floats keep missing letters; a shape for what is read
trelm: bufput((2\1420),B,0,"%4z",(.c,1.5)); bufget((2\1420),B,0,"%4z",1,2)
trelm: bufget((2\1420),B,0,"%4z",-1)
* format codes and control vectors
trelm: bufbfmtlen("%12s"), bufbfmtlen("%0S"), bufbfmtlen("%2bu"), bufbfmtisnum("%4bu"), bufbfmtisnum("%3s")
trelm: bufbfmtlen("%3b")
trelm: bufbfmtlen("%s")
trelm: bufbfmtlen("%8zz")
trelm: bufput((3\1420),B,0,"%1b",1)
trelm: bufput((2\50),B,0,"%1b",1)
trelm: bufput((2\1420),B,0,"%1b","a")
trelm: bufput((2\1420),B,0,"%3s",1)
trelm: bufput((2,1420),B,0,"%1b",1)
trelm: bufput((2\1420),1,0,"%1b",1)
trelm: bufput((2\1420),B,-1,"%1b",1)
* a long-storage round trip with every missing code and the limits
trelm: L = char(J(1, 40, 0)); x = (-2147483647, 2147483620, 2147483621, ., .a, .z, 3.9, -3.9, 1e10); bufput((1\1420), L, 0, "%4b", x); bufget((1\1420), L, 0, "%4b", 9)
trelm: bufput((2\1420), L, 0, "%4bs", (1e10, -1e10, .)); bufget((2\1420), L, 0, "%4bs", 3)
trelm: bufput((2\1420), L, 0, "%4bu", (1e10, -5, .)); bufget((2\1420), L, 0, "%4bu", 3)
trelm: bufput((2\1420), L, 0, "%1b", (-127, 100, 101, .c)); bufget((2\1420), L, 0, "%1b", 4)
* a binary file written through a buffer and read back
trelm: unlink("b.bin"); fh = fopen("b.bin", "w"); fwrite(fh, B); fclose(fh); fh = fopen("b.bin", "r"); bufget((2\1420), fread(fh, 8), 4, "%4z"); fclose(fh); unlink("b.bin")
