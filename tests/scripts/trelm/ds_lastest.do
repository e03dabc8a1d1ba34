* The last estimation's type and operator flag
trelm: ov_sys_lastest()
trelm: ov_sys_lastest(("regress","t"),0), ov_sys_lastest(("probit","x"),1), ov_sys_lastest(("nosuch","f"),1)
trelm: ov_sys_lastest()
trelm: ov_sys_lastest(("user1","f"),1); ov_sys_lastest()[1]
trelm: ov_sys_lastest()
trelm: ov_sys_lastest(("regress","true"),.); ov_sys_lastest()
trelm: ov_sys_lastest(("regress","t","x"),1), ov_sys_lastest("regress",1), ov_sys_lastest(("","t"),1)
trelm: ov_sys_lastest("a")
trelm: ov_sys_lastest(("a"\"b"),1)
trelm: ov_sys_lastest(("a","b"),(1,1))
trelm: ov_estversion()
* Counts
set obs 3
trelm: ov_nobs(), ov_nvar()
* Time-series operators made into variables
gen t = _n
gen x = 10*_n
trelm: _ov_tsrevar("L.x"), ov_nvar()
trelm: ov_tsrevar("L.x")
trelm: ov_nvar()
sort t
char _dta[_TStvar] t
trelm: _ov_tsrevar("nosuch")
trelm: ov_nvar()
trelm: k=ov_tsrevar(("L.x","x","L.x")); k[1]==k[3]; ov_varname(k[1],1); _ov_data(2,k[1])
trelm: k, ov_tsrevar("L.x")
trelm: ov_data(., k)
trelm: ov_varname(k, 1), ov_varname(k)
trelm: _ov_tsrevar(("D.x", "nosuch", "x"))
trelm: ov_nvar()
trelm: ov_tsrevar(("F.x", "nosuch"))
trelm: ov_nvar()
trelm: ov_tsrevar(("L.x", "i.x"))
trelm: ov_tsrevar("L")
trelm: ov_tsrevar(1)
trelm: ov_tsrevar(("L.x"\"x"))
* Long names that differ only at their ends keep their own variables
gen aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa1 = _n
gen aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa2 = 100 * _n
trelm: k=ov_tsrevar(("L2D.aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa1","L2D.aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa2")); k[1] != k[2]; ov_varname(k, 1)'
