* Case: only the ASCII letters change; bytes at or above 0x80 are kept
display strupper("abc xyz 123 é") "|" upper("mIxEd") "|" strlower("ABC É") "|" lower("MiXeD")
* proper(): the first letter of each run of letters up, the rest down
display strproper("o'NEIL 3rd") "|" proper("hello WORLD") "|" strtitle("mc-donald's") "|" strproper("") "|"
* Trimming removes blanks only (not tabs); itrim() collapses inner runs
display "[" strtrim("  a b  ") "][" strltrim("  a b  ") "][" strrtrim("  a b  ") "]"
display "[" trim("   ") "][" ltrim("") "][" rtrim(" x") "] " length(strtrim(char(9) + "x "))
display "[" stritrim("  a   b  ") "][" itrim("a b") "][" stritrim("   ") "]"
* Reversal works byte by byte
display strreverse("abc") "|" reverse("") "|" strreverse("a b")
* Concatenation and repetition
display "" + "abc" "|" "abc" + "" "|" "ab" * 3 "|" 3 * "ab" "|" "ab" * 0 "|" "ab" * -1 "|" "ab" * . "|" "" * 5 "|"
* length() counts bytes
display length("abc") " " strlen("") " " bstrlen("é") " " length("ab" * 1500)
* real(): blanks around a number are fine; anything else gives .
display real(" 12 ") " " real("1e3") " " real("abc") " " real("") " " real(".b") " " real("12abc")
* string(): %9.0g by default, or the format given; a text that is no
* numeric format gives ""
display string(1.5) "|" string(1/3) "|" string(.) "|" string(.a) "|" strofreal(123456789) "|" string(-0.5)
display string(3.14159, "%5.2f") "|" string(1234567, "%12.0fc") "|" string(3, "abc") "|" string(3, "%9s") "|"
* The decimal comma of the dp setting does not reach string(); strsubdp() asks for it
set dp comma
display string(1.5) "|" string(1.5, "%4.2f") "|" strsubdp("1.5 and 2.5") "|" 1.5
set dp period
display strsubdp("1.5")
* char(): one byte; outside 1 to 255 nothing, except char(0) from version 13
display char(65) char(97) "|" char(0) "|" length(char(0)) " " length(char(256)) " " length(char(.)) " " length(char(65.9))
version 12: display length(char(0))
* A string holding a NUL byte keeps it through the functions
display length("a" + char(0) + "b") " " length(substr("a" + char(0) + "bc", 2, 2)) " " length(strreverse("a" + char(0))) " " strpos("a" + char(0) + "b", "b") " " length(subinstr("a" + char(0) + "a", "a", "xy", .))
* fmtwidth(): the width of a display format, . when it is none
display fmtwidth("%12.2f") " " fmtwidth("%-20s") " " fmtwidth("%td") " " fmtwidth("abc")
* Wrong types and argument counts
display strupper(1)
display strlen()
display string("a")
display char("a")
