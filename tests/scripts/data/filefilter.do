* Windows line ends become line feeds
shell printf 'a\r\nb\r\n' > ff_a.txt
filefilter ff_a.txt ff_b.txt, from(\W) to(\U)
display r(occurrences) " " r(bytes_from) " " r(bytes_to)
display _result(1) " " _result(2) " " _result(3)
shell od -An -c ff_b.txt
* a byte replaced by the same byte is still counted
shell printf '"x" "y"' > ff_q.txt
filefilter ff_q.txt ff_q2.txt, from(\034d) to(\Q)
display r(occurrences)
shell cat ff_q2.txt; echo
* matches do not overlap, and inserted bytes are not scanned again
shell printf 'aaaa' > ff_aaaa.txt && printf 'aaa' > ff_aaa.txt
filefilter ff_aaaa.txt ff_out.txt, from(aa) to(a)
display r(occurrences)
shell cat ff_out.txt; echo
filefilter ff_aaa.txt ff_out.txt, f(a) t(aa) r
display r(occurrences)
shell cat ff_out.txt; echo
* the codes
shell printf 'I am J' > ff_codes.txt
filefilter ff_codes.txt ff_out.txt, from(\4Ah) to(\BS\LQ\RQ\Q) replace
shell od -An -c ff_out.txt
filefilter ff_out.txt ff_out2.txt, from(\BS) to(\t\n\r\M\065d\7Ah)
shell od -An -c ff_out2.txt
* a match across the boundary of two reads is found
shell head -c 1048575 /dev/zero | tr '\0' x > ff_big.txt && printf '\r\nend\r\n' >> ff_big.txt
filefilter ff_big.txt ff_out.txt, from(\W) to(\U) replace
display r(occurrences)
shell tail -c 5 ff_out.txt | od -An -c; wc -c < ff_out.txt
* an empty from() copies the file
filefilter ff_a.txt ff_out.txt, from() to(x) replace
display r(occurrences) " " r(bytes_from) " " r(bytes_to)
shell cmp ff_a.txt ff_out.txt && echo same
* EBCDIC and back, byte for byte
shell printf 'Hello, World|~\n' > ff_text.txt
filefilter ff_text.txt ff_ebcdic.txt, ascii2ebcdic
display r(occurrences) " " r(bytes_from) " " r(bytes_to)
shell od -An -tx1 ff_ebcdic.txt
filefilter ff_ebcdic.txt ff_back.txt, ebcdic2ascii
display r(occurrences)
shell cmp ff_text.txt ff_back.txt && echo same
* an existing file is kept until the new one is complete
shell printf 'old' > ff_keep.txt
filefilter ff_a.txt ff_keep.txt, from(a) to(z)
filefilter ff_a.txt ff_keep.txt, from(a) to(z) replace
shell od -An -c ff_keep.txt
* one file under two names is refused, and left whole
filefilter ff_a.txt ff_a.txt, from(a) to(b) replace
filefilter ff_a.txt ./ff_a.txt, from(a) to(b) replace
shell ln -s ff_a.txt ff_link.txt
filefilter ff_a.txt ff_link.txt, from(a) to(b) replace
shell od -An -c ff_a.txt
* bad codes
filefilter ff_a.txt ff_c.txt, from(\4ah) to(a)
filefilter ff_a.txt ff_c.txt, from(\256d) to(a)
filefilter ff_a.txt ff_c.txt, from(\X) to(a)
filefilter ff_a.txt ff_c.txt, from(\x) to(a)
* options
filefilter ff_a.txt ff_c.txt, from(a)
filefilter ff_a.txt ff_c.txt, to(a)
filefilter ff_a.txt ff_c.txt
filefilter ff_a.txt ff_c.txt, ascii2ebcdic ebcdic2ascii
filefilter ff_a.txt ff_c.txt, ascii2ebcdic from(a)
filefilter ff_a.txt ff_c.txt, ebcdic2ascii to(a)
filefilter ff_a.txt ff_c.txt, ascii2altebcdic
filefilter ff_a.txt ff_c.txt, ascii2ebcd
filefilter ff_none.txt ff_c.txt, from(a) to(b)
filefilter ff_a.txt /no/dir/c.txt, from(a) to(b)
filefilter ff_a.txt
shell ls ff_c.txt 2>/dev/null || echo no file made
shell rm -f ff_*.txt
