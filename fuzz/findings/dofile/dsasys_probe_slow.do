_dsasys probe
