* numbers in any display format; %f, %g and %e are trimmed short forms
trelm: printf("%5.2f|\n", 1.5)
trelm: printf("x=%f\n", 1.5)
trelm: printf("[%g] [%e] [%9.0gc] [%10,2f] [%21x]\n", 1/3, 1.5, 1234567, 2.5, 1)
trelm: printf("%td %-10.0f|%tdDD-NN-CCYY\n", 0, 7, 1)
trelm: printf("%td|\n", 0)
* strings: right, left and centred; bytes, characters and display columns
trelm: printf("%-5s|%5s|%~6s|\n", "a", "b", "c")
trelm: printf("%5s|%3us|%3uds|\n", "abcdefg", "é", "é")
trelm: printf("%~s|\n", "a")
* escapes, percent signs, markup in the format
trelm: printf("100%%\n"), printf("a\tb\\c\x\n")
trelm: printf("{bf:bold} %s\n", "{it:x}")
* wrong directives and argument counts
trelm: printf("%q\n", 1)
trelm: printf("%f %f\n", 1)
trelm: printf("abc", 1)
trelm: printf("%5.2f\n", "a")
trelm: printf("%s\n", 1)
trelm: printf("%s\n", ("a", "b"))
trelm: printf(1)
* sprintf builds the same text; it fails once the text reaches the longest line
trelm: s = sprintf("%3.1f|%-3s|\n", 2, "x"); strlen(s), ascii(s)[8]
trelm: sprintf("%s", char(J(1, 60000, 97)))
trelm: strlen(sprintf("%s", char(J(1, 51800, 97))))
trelm: strlen(sprintf("%s", char(J(1, 51799, 97))))
* display prints each row, as markup unless asked for plain text
trelm: display(("{bf:one}" \ "two"))
trelm: display("{bf:x}", 1)
trelm: display(("a", "b"))
trelm: display(J(0, 1, ""))
* styles: names by their abbreviations, numbers 1 to 4
trelm: displayas("res"); displayas(2.9); displayas("txt"); displayas("err"); printf("an error-styled line\n"); displayas("text")
trelm: displayas("tex")
trelm: displayas(5)
trelm: displayas(("a", "b"))
trelm: displayflush()
trelm: errprintf("no %s\n", "file"); displayas("text"); printf("back\n")
