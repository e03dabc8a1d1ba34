* The one-at-a-time hash of the bytes, plus 1
trelm: hash1("abc")
trelm: hash1("abc")==hash1(("a","bc")), hash1("abc")==hash1(("a","b","c")), hash1("abc")==hash1(("ab"\"c"))
trelm: hash1(""), hash1(J(0,0,.)), hash1(J(0,0,"")), hash1(J(0,0,.), 7)
* Scaled into 1..n; byte order 1 reverses each number's bytes
trelm: hash1("abc", 1), hash1(3.5, 1)
trelm: h = hash1((1,2,3), 10); h >= 1 & h <= 10 & h == trunc(h)
trelm: hash1((1,2), .) == hash1((1,2)), hash1((1,2), 10.9) == hash1((1,2), 10)
trelm: hash1(0,.,1)==hash1(0,.,2), hash1(1,.,1)==hash1(1,.,2), hash1("x",.,1)==hash1("x"), hash1(1,.,.)==hash1(1)
trelm: hash1(1+0i) == hash1(1), hash1(1+0i) == hash1((1,0))
trelm
struct hs
{
    real scalar a
}
function hsv()
{
    struct hs scalar s
    return(hash1(s))
}
end
trelm: hsv()
set obs 3
gen x = _n
trelm: V=.; ov_view(V, ., "x"); hash1(V) == hash1((1\2\3))
gen str3 s = "ab" + string(_n)
trelm: V=.; ov_sview(V, ., "s"); hash1(V) == hash1(("ab1"\"ab2"\"ab3"))
* Errors
trelm: hash1(1, 0)
trelm: hash1(1, -1)
trelm: hash1(1, 2147483648)
trelm: hash1(1, 1.5e10)
trelm: hash1(1, "2")
trelm: hash1(1, (1,2))
trelm: hash1(1, ., 3)
trelm: hash1(1, ., "1")
