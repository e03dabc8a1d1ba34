* Under syntax varlist(lv) names that begin with a capital letter are latent
* variables; level variables follow in brackets
program define lvshow
  syntax varlist(lv)
  display `"varlist=[`varlist'] fvops=[`s(fvops)'] lvops=[`s(lvops)']"'
end
* without variables there is nothing to look names up in
lvshow Eta
set obs 4
generate id = _n
generate school = mod(_n, 2)
generate x = _n
generate Y = _n * 2
generate str2 s = "a"
lvshow x Eta
lvshow Eta
lvshow M[id>school] M[school<id] x
lvshow Y
lvshow e.x e.Eta
lvshow M[_all]#c.x i.school
lvshow x
* names that cannot be latent variables
lvshow x[id]
lvshow eta
lvshow _cons[id]
lvshow _cons
* bracket errors
lvshow M[id
lvshow M[id<school>x]
lvshow M[]
lvshow M[id school]
lvshow M[id>]
lvshow M[nosuch]
lvshow M[id>school>x>id>school>x>id>school>x]
* a varlist without lv takes no latent variables
program define fvonly
  syntax varlist(fv)
  display "`varlist'"
end
fvonly Eta
fvonly e.x
