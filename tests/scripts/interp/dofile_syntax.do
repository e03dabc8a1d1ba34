* do-file lines: comments, continuation lines and tabs
do ../../fixtures/syntax_comments.do
* the semicolon delimiter
do ../../fixtures/syntax_semicolon.do
* directives typed at the prompt
#delimit ;
#nonsense
#review 3
#review 10 3
