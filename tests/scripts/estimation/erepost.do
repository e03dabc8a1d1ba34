* repost is for e-class programs only
matrix b = (1,2)
matrix colnames b = x1 x2
matrix V = I(2)
matrix colnames V = x1 x2
matrix rownames V = x1 x2
ereturn post b V, depname(y)
matrix b2 = (5,6)
matrix colnames b2 = x1 x2
capture noisily ereturn repost b = b2
display _rc
matrix list b2
program define rp, eclass
  args what
  if "`what'" == "b" {
    matrix b2 = (5,6)
    matrix colnames b2 = z1 z2
    ereturn repost b = b2
  }
  if "`what'" == "rename" {
    matrix b2 = (7,8)
    matrix colnames b2 = z1 z2
    ereturn repost b = b2, rename
  }
  if "`what'" == "V" {
    matrix V2 = (4,1\1,9)
    ereturn repost V = V2
  }
  if "`what'" == "wide" {
    matrix b3 = (1,2,3)
    ereturn repost b = b3
  }
  if "`what'" == "resize" {
    matrix b3 = (1,2,3)
    matrix colnames b3 = a b c
    matrix V3 = I(3)
    matrix colnames V3 = a b c
    matrix rownames V3 = a b c
    ereturn repost b = b3 V = V3, resize
  }
  if "`what'" == "twice" {
    matrix b3 = (1,2)
    ereturn repost b = b3 b = b3
  }
  if "`what'" == "bad" {
    matrix b3 = (1,2)
    ereturn repost x = b3
  }
  if "`what'" == "props" {
    ereturn repost, properties(b V new)
  }
end
* without rename the names stay
rp b
matrix list e(b)
rp rename
matrix list e(b)
rp V
display _se[z2]
capture noisily rp wide
display _rc
capture noisily rp twice
display _rc
capture noisily rp bad
display _rc
rp props
display e(properties)
rp resize
ereturn list
display _b[c]
