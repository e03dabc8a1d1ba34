#!/usr/bin/env bash
# The workbook import dialog over a sheet of BENCH_ROWS (100,000) rows of
# six columns (headless, offscreen): the time to open the workbook, and
# the time from a new cell range (or a check box) to the laid-out preview
# of its first 50 rows (the target: at most 1 s), over ten ranges and
# check-box changes; beside the time Python's zipfile takes to inflate the
# sheet's part and count its rows.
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
    printf "preview of 50 rows, slowest of %d: %.1f ms (target 1000 ms)\n", k, worst
  }' "$dir/preview.log"
