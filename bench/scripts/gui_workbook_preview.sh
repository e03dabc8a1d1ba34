#!/usr/bin/env bash
# The workbook import dialog over a sheet of BENCH_ROWS (100,000) rows of
# six columns (headless, offscreen): the time to open the workbook, and
# the time from a new cell range (or a check box) to the laid-out preview
# of its first 50 rows, the first (shown as the workbook opens; open and
# first preview together: at most 1 s) and the slowest over ten ranges and
# check-box changes; beside the time Python's zipfile takes to inflate the
# sheet's part and count its rows. Then the import the dialog's OK hands
# on, as the spreadsheet built-ins make it (the book loaded, each column's
# type found over its rows and the column read), timed as orvel running
# it less orvel running an empty do-file. Also the same dialog over a
# sparse workbook whose used area is A1:XFD1048576 (open and first page,
# and the slowest of two check-box changes).
# Usage: gui_workbook_preview.sh ORVEL (orvel-gui beside it).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
gui=$(dirname "$orvel")/orvel-gui
rows=${BENCH_ROWS:-100000}
here=$(cd "$(dirname "$0")/../.." && pwd)
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$dir

python3 "$here/tests/fixtures/importdialogs/make-books" "$rows" "$dir/wb.xlsx"
{
  echo "builtin_dialog import_workbook_dlg"
  echo "click ImportWorkbook/m_edtFile"
  echo "type wb.xlsx"
  echo "click ImportWorkbook/m_edtCellRange"
  for r in 2 3 4 5 6; do
    echo "key Ctrl+A"
    echo "type A$r:F$rows"
  done
  for _ in 1 2; do
    echo "click ImportWorkbook/m_btnCheckVNames"
    echo "click ImportWorkbook/m_btnCheckString"
  done
  echo "click ImportWorkbook/cancel"
} > "$dir/preview.gsc"
(cd "$dir" && HOME="$dir" ORVEL_LATENCY_LOG="$dir/preview.log" "$gui" -q -script preview.gsc > /dev/null 2>&1)
start=$(date +%s.%N)
python3 -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); print(z.read("xl/worksheets/sheet1.xml").count(b"<row"))' "$dir/wb.xlsx" > /dev/null
end=$(date +%s.%N)
awk -v a="$start" -v b="$end" -v n="$rows" '
  $1 == "workbook_open" { open = $2 }
  # A range typed key by key previews at each key; the complete ones are
  # those over the whole sheet.
  $1 == "workbook_preview" { v[++k] = $2; if ($2 > worst) worst = $2 }
  END {
    base = (b - a) * 1000
    printf "workbook of %d rows: open %.1f ms (%.2f x zipfile inflating its sheet, %.1f ms); ", n, open, open / base, base
    printf "first preview of 50 rows %.1f ms, slowest of %d: %.1f ms; open and first preview %.1f ms (target 1000 ms)\n", v[1], k, worst, open + v[1]
  }' "$dir/preview.log"

# A sparse sheet whose used area is the whole sheet (A1 and XFD1048576
# alone, 16,384 columns by 1,048,576 rows): the preview reads and types only
# the rows it shows, so the open and first preview stay under 1 s.
python3 "$here/tests/fixtures/importdialogs/make-books" sparse "$dir/sparse.xlsx"
{
  echo "builtin_dialog import_workbook_dlg"
  echo "click ImportWorkbook/m_edtFile"
  echo "type sparse.xlsx"
  echo "click ImportWorkbook/m_btnCheckString"
  echo "click ImportWorkbook/m_btnCheckVNames"
  echo "click ImportWorkbook/cancel"
} > "$dir/sparse.gsc"
(cd "$dir" && HOME="$dir" ORVEL_LATENCY_LOG="$dir/sparse.log" "$gui" -q -script sparse.gsc > /dev/null 2>&1)
awk '
  $1 == "workbook_open" { open = $2 }
  $1 == "workbook_preview" { v[++k] = $2; if ($2 > worst) worst = $2 }
  END {
    printf "sparse workbook A1:XFD1048576: open %.1f ms, first preview of 50 rows by 250 of its 16384 columns %.1f ms, slowest of %d: %.1f ms; open and first preview %.1f ms (target 1000 ms)\n", open, v[1], k, worst, open + v[1]
  }' "$dir/sparse.log"

{
  echo "trelm"
  echo "h = _xlbkload(1, \"wb.xlsx\")"
  echo "n = $rows - 2"
  echo "for (c = 0; c < 6; c++) {"
  echo "    f = \"\""
  echo "    if (_xlshcoltype(h, 0, 2, $rows - 1, c, 0, 0, f)) x = _xlshreadstringcolforce(h, 0, 2, c, n, 2045)"
  echo "    else x = _xlshreadnumcolforce(h, 0, 2, c, n, 0, 0, 0)"
  echo "}"
  echo "_xlbkrelease(h)"
  echo "end"
} > "$dir/import.do"
: > "$dir/empty.do"
empty=$(time_of empty.do)
import=$(time_of import.do)
awk -v e="$empty" -v i="$import" -v n="$rows" \
  'BEGIN { printf "import of the workbook of %d rows: %.1f ms (orvel %.1f ms less %.1f ms to start and end)\n", n, (i - e) * 1000, i * 1000, e * 1000 }'
