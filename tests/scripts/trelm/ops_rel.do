* Whole-value comparisons give one truth value
trelm: 1 == 1
trelm: . == .
trelm: . == .a
trelm: .a < .b
trelm: 5 < .
trelm: (1,2) == (1,2)
trelm: (1,2) == (1\2)
trelm: (1,2) != (1\2)
trelm: (1,2) < (2,3)
trelm: (1,2) < (2,2)
trelm: (1,2) <= (1,2)
trelm: (1,2) < (1,2,3)
trelm: J(0,3,1) == J(0,3,1)
trelm: J(0,3,1) < J(0,3,1)
* Strings compare byte by byte, shorter first
trelm: "abc" == "abc"
trelm: "abc" < "abd"
trelm: "ab" < "abc"
trelm: "" < "a"
trelm: "B" < "a"
trelm: "a" == 1
trelm: "a" < 1
trelm: sa = "a"
trelm: one = 1
trelm: sa < one
trelm: one >= sa
* Complex values order by magnitude, equal by parts
trelm: -3 < 2i
trelm: 1 < 1+1i
trelm: 1+0i == 1
trelm: 1+2i == 1
* Logical operators
trelm: 1 & .
trelm: 0 | 0
trelm: 2 | 0
trelm: (1,1) & 1
trelm: sa & one
trelm: z = 1i
trelm: one | z
trelm: !(0,1,.)
trelm: !sa
* A comparison drives a loop
trelm
s = 0
i = 0
while (i < 5) {
i++
s = s + i
}
s
end
