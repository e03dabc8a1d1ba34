#!/usr/bin/env bash
# The R corpus check of import delimited (run by hand, not by ctest: it
# needs R and pandas): every data set of R's datasets and MASS packages
# that is a data frame or a matrix, written by write.csv (row names kept,
# as R writes them by default), is read by import delimited, saved as a
# .dta file and compared cell for cell with pandas.read_csv of the same
# file (through pandas.read_stata): numbers to 1e-12 relative, a missing
# value against NaN, texts equal (R's NA in a column of text stays the text
# "NA" in orvel, NaN in pandas: counted apart). Prints the figures and each
# file that differs with the first difference.
# Usage: corpus_rcsv.sh ORVEL
set -euo pipefail
source "$(dirname "$0")/timing.bash"
mkdir -p "$dir/csv" "$dir/dta"
OUT="$dir/csv" Rscript -e '
for (pkg in c("datasets", "MASS")) {
  suppressPackageStartupMessages(library(pkg, character.only = TRUE))
  for (name in data(package = pkg)$results[, "Item"]) {
    name <- sub(" .*", "", name)
    e <- new.env()
    x <- tryCatch({ data(list = name, package = pkg, envir = e); get(name, e) }, error = function(err) NULL)
    if (is.matrix(x)) x <- as.data.frame(x)
    if (!is.data.frame(x) || ncol(x) == 0 || nrow(x) == 0) next
    write.csv(x, file.path(Sys.getenv("OUT"), paste0(pkg, "_", gsub("[^A-Za-z0-9_.]", "_", name), ".csv")))
  }
}' > /dev/null 2>&1
{
  echo 'set more off'
  # doubles: a float cell holds 4.2 to 7 digits only
  echo 'set type double'
  echo '_dsasys Nmax 1000000'
  for f in "$dir"/csv/*.csv; do
    b=$(basename "$f" .csv)
    echo "capture import delimited \"csv/$b.csv\", clear"
    echo "if _rc == 0 capture save \"dta/$b.dta\", replace"
  done
} > "$dir/load.do"
(cd "$dir" && HOME="$dir" "$orvel" -q < load.do > load.log 2>&1) || true
/usr/bin/python3 - "$dir" <<'PY'
import sys, os, glob, math
import pandas as pd
d = sys.argv[1]
files = sorted(glob.glob(os.path.join(d, "csv", "*.csv")))
same = 0; failed = []; na_text = 0
for f in files:
    b = os.path.basename(f)[:-4]
    dta = os.path.join(d, "dta", b + ".dta")
    p = pd.read_csv(f)
    if not os.path.exists(dta):
        failed.append((b, "not read by import delimited")); continue
    o = pd.read_stata(dta, convert_categoricals=False)
    if p.shape != o.shape:
        failed.append((b, "shape %s against pandas %s" % (o.shape, p.shape))); continue
    why = None
    for j in range(p.shape[1]):
        a, c = p.iloc[:, j], o.iloc[:, j]
        pn = pd.api.types.is_numeric_dtype(a) and not pd.api.types.is_bool_dtype(a)
        on = pd.api.types.is_numeric_dtype(c)
        if pn != on:
            why = "column %d (%s): %s against pandas %s" % (j + 1, p.columns[j], c.dtype, a.dtype); break
        for i in range(p.shape[0]):
            x, y = a.iloc[i], c.iloc[i]
            if pn:
                if pd.isna(x) and pd.isna(y): continue
                if pd.isna(x) or pd.isna(y) or abs(float(x) - float(y)) > 1e-12 * max(1.0, abs(float(x))):
                    why = "column %d (%s) row %d: %r against pandas %r" % (j + 1, p.columns[j], i + 1, y, x); break
            else:
                if pd.isna(x) and y == "NA": na_text += 1; continue
                if pd.isna(x) and y == "": continue
                if str(x) != str(y):
                    why = "column %d (%s) row %d: %r against pandas %r" % (j + 1, p.columns[j], i + 1, y, x); break
        if why: break
    if why: failed.append((b, why))
    else: same += 1
print("corpus: %d files written by write.csv, %d equal to pandas.read_csv cell for cell, %d differ (%d NA texts in columns of text)" % (len(files), same, len(failed), na_text))
for b, why in failed: print("  %s: %s" % (b, why))
PY
