* clock(): the mask's letters D M Y h m s read the text's numbers and words in order
display %20.0f clock("3/15/2010 2:05:07.5 pm", "MDYhms") " " %20.0f mdyhms(3, 15, 2010, 14, 5, 7.5)
display clock("12:30 am", "hm") " " clock("12:30 pm", "hm") " " clock("12:30", "hm") " " clock("3pm", "h") " " clock("1:05 a.m.", "hm") " " clock("1:05 p.m.", "hm")
display clock("1:02:03.456", "hms") " " clock("1:02:03.4", "hms") " " clock("1:02:03.45", "hms") " " clock("1:02:03.4567", "hms") " " clock("1:02:03.4567", "hms#")
display clock("00:00:60", "hms") " " clock("24:00", "hm") " " clock("13:00 pm", "hm") " " clock("10:60", "hm") " " clock("1:2:3", "hms")
* Numbers run together are read two digits at a time, a year up to four
display %20.0f clock("20100315 140507", "YMDhms") " " %20.0f clock("15032010140507", "DMYhms")
* Month names of at least three letters; other words fail
display %20.0f clock("15 March 2010", "DMY") " " %20.0f clock("15sep2010", "DMY") " " %20.0f clock("Sept. 15, 2010", "MDY")
display clock("15 ma 2010", "DMY") " " clock("15 marz 2010", "DMY") " " clock("15 mar", "DM") " " clock("2010 foo", "Y")
* # skips a token, and at the end of the mask whatever is left; ? skips one character
display %20.0f clock("2010-03-15T14:05:07Z", "YMD#hms#") " " clock("2010-03-15T14:05:07Z", "YMD#hms") " " clock("15mar2010 extra", "DMY")
display %20.0f clock("Monday 15mar2010", "#DMY") " " %20.0f clock("x15mar2010", "?DMY") " " %20.0f clock("1503x2010", "DM?Y")
* Missing parts are 1, 1 and 1960 for the date, 0 for the time
display clock("", "hms") " " clock("2", "D") " " clock("1961", "Y") " " clock("   5", "m")
* Impossible dates and bad masks give .
display clock("31feb2010", "DMY") " " clock("15mar99", "DMY") " " clock("15mar10000", "DMY") " " clock("0mar2010", "DMY")
display clock("15mar2010", "DMYx") " " clock("15mar2010", "DDMY") " " clock("15mar2010", "") " " clock("15mar2010", "  ") " " clock("15mar2010", "D M Y") == td(15mar2010) * 86400000
* Two-digit years: a century prefix (18 to 21) in the mask, or a top year
display %20.0f clock("15mar45", "DM20Y") " " %20.0f clock("15mar45", "DM19Y") " " clock("15mar45", "DMY") " " clock("15mar45", "DM17Y") " " clock("15mar45", "DM2Y")
display %20.0f clock("15mar45", "DMY", 2020) " " %20.0f clock("15mar20", "DMY", 2020) " " %20.0f clock("15mar2045", "DMY", 2020) " " %20.0f clock("15mar045", "DMY", 2020)
display clock("15mar45", "DM20Y", 2020) " " clock("15mar5", "DMY", 2020) " " clock("15mar45", "DMY", 999) " " clock("15mar45", "DMY", 10000) " " clock("15mar45", "DMY", .)
* Clock() accepts second 60 at 23:59 of a leap day; clock() never does
display %20.0f Clock("31dec1998 23:59:60", "DMYhms") " " ssC(Clock("31dec1998 23:59:60", "DMYhms")) " " clock("31dec1998 23:59:60", "DMYhms")
display Clock("30dec1998 23:59:60", "DMYhms") " " Clock("31dec1998 23:58:60", "DMYhms") " " %20.0f Clock("1jan1999", "DMY") - Cofd(mdy(1, 1, 1999))
* date() gives days; under version 10 and later with the same reading as clock()
display date("15mar2010", "DMY") " " daily("2010/3/15", "YMD") " " date("15-03-45", "DMY") " " date("15-03-45", "DMY", 2020) " " date("15-03-45", "DM20Y")
display date("1jan2000 25:00", "DMYhm") " " date("31dec1998 23:59:60", "DMYhms") " " date("31dec1998 23:59:59", "DMYhms")
* the older reading: a century of 19 for two-digit years before version 6, none from 6 on
version 5: display date("15-03-45", "DMY") " " date("15mar45", "dmy") " " date("3/15/45", "mdy", 2020) " " date("1945-3-15", "ymd")
version 9: display date("15-03-45", "DMY") " " date("15-03-45", "DM19Y") " " date("15-03-45", "DM19Y", 2020) " " date("15-03-1945", "DMY")
version 9: display date("15 March 1945", "DMY") " " date("15.mar.1945", "DMY") " " date("-15-03-1945", "DMY") " " date("15031945", "DMY") " " date("15 mar 1945", "DMDY")
* Periods
display yearly("2010", "Y") " " yearly("10", "Y") " " yearly("10", "Y", 2020) " " yearly("10", "20Y") " " yearly("99", "y")
display halfyearly("1960h2", "YH") " " halfyearly("2 1961", "hy") " " halfyearly("1960h3", "yh")
display quarterly("1960q2", "yq") " " quarterly("1960 q2", "yq") " " quarterly("1960 2", "yq") " " quarterly("1960 q 2", "yq") " " quarterly("2010q5", "yq")
display monthly("1960 feb", "ym") " " monthly("feb1960", "my") " " monthly("1960m2", "ym") " " monthly("1960-13", "ym") " " monthly("jan60", "my", 1999)
display weekly("2010w52", "yw") " " weekly("2010w53", "yw") " " weekly("99w1", "yw") " " weekly("0099w1", "yw") " " weekly("1960w1", "yqw") " " weekly("1960w1", "y")
* Date and time literals
display td(15mar2010) " " d(1jan1960) " " tm(1960m2) " " tq(2010q2) " " th(1960h2) " " tw(2010w52) " " y(2010)
display %20.0f tc(15mar2010 14:05:07.5) " " tc(14:05) " " tc(00:00:01.5) " " %20.0f tC(31dec1998 23:59:60) - Cofd(mdy(12, 31, 1998))
display td(31feb2010)
display tq(2010q5)
* Over observations
set obs 4
generate str30 s = "15mar2010 14:05:07.5"
replace s = "31dec1998 23:59:60" in 2
replace s = "not a date" in 3
replace s = "" in 4
generate double tc = clock(s, "DMYhms")
generate double tC = Clock(s, "DMYhms")
generate double sec = ssC(tC)
format tc tC %20.0f
list, noobs sep(0)
* Wrong argument types
display clock(1, "DMY")
display clock("1jan2000", "DMY", "2020")
display clock("1jan2000")
display weekly("2010w52", "yw", 2020, 1)
