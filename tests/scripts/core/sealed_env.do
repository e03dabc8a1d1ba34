* A test session sees none of the caller's ORVEL_ and ODBC variables: each
* of these is empty here, whatever the shell that started the tests set.
foreach v in ORVEL_SITE ORVEL_GW ORVEL_THREADS ORVEL_LATENCY_LOG ORVEL_SHOTS ORVEL_SEAL_KEEP ODBCINI ODBCSYSINI {
    display "`v' [`: env `v'']"
}
