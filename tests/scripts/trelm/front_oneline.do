* one statement per command, with or without a colon
trelm: 2^3^2
trelm: -2^2
trelm: 5/0
t: 5 < .
trelm x = 1; y = 2
trelm: x + y
trelm: z = 1; nosuch; z = 2
trelm: z
* a statement that needs more lines
trelm: x = (1
trelm x = (1,
2)
trelm x
* run-time and compile errors
trelm: (1,2)/(1,2)
trelm: y = nosuch + 1
trelm: abs(1,2)
trelm: break
trelm: version 15
trelm: "ab"-"c"
trelm: (1,2)+1
trelm: (1,2) < (1,2,3)
* preprocessor words in the one-line form: only before a name, ",", "()" or nothing
trelm d = 3
trelm: d
trelm orvel display 1+1
trelm orvel
trelm bogus
trelm query x
trelm set linesize 80
* the command's names: m (one letter) and trelm, in each form
m: 1+1
m 2*3
m
4 - 1
end
which m
