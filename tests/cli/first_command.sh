# A lone argument becomes the first command, chosen by its ending.
source "$(dirname "$0")/lib.bash"
out=$(printf '' | "$orvel" -q mydata.DTA 2>&1)
expect_contains "$out" '. use "mydata.DTA"' "use of a .dta file"
expect_contains "$out" 'file mydata.DTA not found' "the file is looked for as given"
out=$(printf '' | "$orvel" -q '"my data.dta"' 2>&1)
expect_contains "$out" '. use "my data.dta"' "an argument in quotes is not quoted again"
printf 'error 111\n' > job.do
out=$(printf '' | "$orvel" -q job.do 2>&1)
expect_contains "$out" '. do "job.do"' "do of a .do file"
expect_contains "$out" 'end of do-file' "the do-file ran"
out=$(printf '' | "$orvel" -q error 459 2>&1)
expect_contains "$out" 'r(459);' "other arguments are a command as given"
finish
