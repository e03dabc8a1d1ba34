* %tC values need the leap-second file found along the ado-path
global S_ADO "."
display Clock("1jan2000", "DMY")
display Cofc(0) " " hh(0) " " clock("1jan2000", "DMY")
set obs 2
generate double t = Cdhms(0, 0, 0, 1)
* Each %tC operation looks again, and once found the file is kept
global S_ADO "BASE;SITE;.;PERSONAL;PLUS;OLDPLACE"
display Cofc(0)
global S_ADO "."
display Cofc(cofd(mdy(1, 1, 2017))) - cofd(mdy(1, 1, 2017))
