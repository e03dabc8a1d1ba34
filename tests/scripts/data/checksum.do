* checksum gives what the cksum utility gives, and the length
shell printf '123456789' > cks_nine.txt && : > cks_empty.txt
checksum cks_nine.txt
display r(checksum) " " r(filelen) " " r(version)
display %12.0f r(checksum) " " _result(2) " " _result(1)
shell cksum cks_nine.txt
checksum using cks_empty.txt
display %12.0f r(checksum) " " r(filelen)
shell seq 1 30000 > cks_random.bin
checksum cks_random.bin
shell cksum cks_random.bin
* save writes name.sum in the working directory; replace overwrites it
shell mkdir -p cks_dir && printf 'a,b\n1,2\n' > cks_dir/data.csv
checksum cks_dir/data.csv, save
shell cat data.sum
checksum cks_dir/data.csv, save
checksum cks_nine.txt, save
shell printf '123456789!' > cks_nine.txt
checksum cks_nine.txt, save replace
shell cat cks_nine.sum
* saving() names the file; nothing is shown and r() stays
checksum cks_empty.txt, saving(cks_other.sum)
shell cat cks_other.sum
display r(filelen)
checksum cks_empty.txt, saving(cks_other.sum)
checksum cks_nine.txt, saving(cks_other.sum, replace)
shell cat cks_other.sum
* what fails
checksum cks_none.txt
checksum
checksum cks_nine.txt, sav
checksum cks_nine.txt, replace
shell rm -rf cks_nine.txt cks_empty.txt cks_random.bin cks_dir data.sum cks_nine.sum cks_other.sum
