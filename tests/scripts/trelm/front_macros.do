local a 5
global g 10
trelm
x = `a' + $g
x
y = (1,
`a')
y
end
