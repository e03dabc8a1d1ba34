* Days from components and components of days
trelm: mdy(1,12,2014), date("12jan2014","DMY"), mdy(1,1,1960), mdy(2,29,2001), mdy(13,1,2000), mdy(.,1,1960)
trelm: d = mdy(1, 12, 2014); month(d), day(d), year(d), yofd(d), dow(d), doy(d), week(d), quarter(d), halfyear(d)
trelm: dow(0), year(.), dofd(.a), dofd(5), dofy(1961), month(1e10)
trelm: mofd(d), dofm(mofd(d)), qofd(d), dofq(qofd(d)), hofd(d), dofh(hofd(d)), wofd(d), dofw(wofd(d))
trelm: yw(2000, 53), yq(1960, 1), ym(1961, 1), yh(1960, 2)
* Clock values
trelm: hms(1,2,3), hms(25,0,0), mdyhms(1,1,1960,0,0,1), dhms(1, 0, 0, 0), hours(3600000), minutes(60000), seconds(1500)
trelm: msofhours(1), msofminutes(1), msofseconds(.), hh(3723000), mm(3723000), ss(3723000), dofc(86400000), cofd(1)
trelm: dhms((0 \ 1), (1, 2), 0, 0)
trelm: Cdhms(0, 0, 0, 1), Chms(0, 0, 1), Cmdyhms(1,1,1960,0,0,1), hhC(3723000), mmC(3723000), ssC(3723000), Cofd(0), dofC(0)
trelm: hms((1,2), (1,2,3), 0)
trelm: mdy("1", 1, 1960)
* Parsing text by a mask, broadcast over texts and masks
trelm: date("1/2/14", "MDY", 2020), date("1/2/14", "MDY", 1990), date("1/2/14", "MDY", 50), date("1/2/14", "MDY")
trelm: date(("12jan2014", "13jan2014"), ("DMY" \ "MDY"))
trelm: date(("a","b"),J(1,3,"DMY"))
trelm: date(1, "DMY")
trelm: date("12jan2014", "DMY", "2020")
trelm: clock("12jan2014 10:11:12", "DMYhms"), Clock("1jan1960 00:00:01", "DMYhms"), monthly("2014m3", "YM"), quarterly("2014q2", "YQ"), yearly("2014", "Y"), halfyearly("2014h2", "YH"), weekly("2014w3", "YW")
* Under a version below 10 the older parser reads the text; it knows lower-case masks
version 9: trelm: date("12jan2014", "dmy")
trelm: date("12jan2014", "dmy")
* Business dates: no calendar, every element "."
trelm: bofd("nosuchcal", (19000, 19001)), dofb((1, 2), "nosuchcal")
trelm: bofd(J(1,2,"cal"), 19000)
trelm: bofd(1, 19000)
trelm: dofb("1", "cal")
* Views are read through their cells
set obs 2
gen m = _n
gen str10 t = "1jan2000" in 1
replace t = "2feb2000" in 2
trelm: M=.; ov_view(M, ., "m"); T=.; ov_sview(T, ., "t"); mdy(M, 1, 2000)', date(T, "DMY")'
