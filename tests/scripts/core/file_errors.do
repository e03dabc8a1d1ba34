* What erase and rm refuse: a name that is not there, a folder, a URL; one
* trailing period of the name is dropped before it is looked up.
rm /no/such/folder/file.txt
erase "/no/such/folder/file.txt."
rm /tmp
erase "/"
rm ftp://example.com/a.txt
erase https://example.com/a.txt
rm
* _datatest needs a whole count of zero or more
_datatest x
_datatest 99999999999
_datatest 0
