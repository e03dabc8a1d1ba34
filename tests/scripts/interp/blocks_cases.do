* A block runs to its closing brace, blank lines and blanks around the
* brace included; the line after it is the next command.
{
error 0

  }  
error 198
* exit inside a block ends the do-file.
do ../../fixtures/block_exit.do
* Under version 7 a block ends at a closing brace on any line.
version 7
{ exit 459 }
error 198
{
error 0
exit 459 } error 198
error 198
version 14.2
