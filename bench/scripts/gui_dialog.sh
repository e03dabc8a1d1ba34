#!/usr/bin/env bash
# What a user of orvel-gui's dialogs waits for (headless, offscreen):
#   a key typed into an edit field of a dialog of 3 tabs of 150 controls
#   each, whose onchange runs a dialog program, over BENCH_KEYS (1,000)
#   keys: the median and the 99th percentile per key (the target: at most
#   5 ms), beside the same keys into the same field without onchange;
#   a variable list popping up over BENCH_VARS (32,767) variables: the
#   slowest of 20 (the target: at most 200 ms).
# Usage: gui_dialog.sh ORVEL (orvel-gui beside it).
set -euo pipefail
source "$(dirname "$0")/timing.bash"
gui=$(dirname "$orvel")/orvel-gui
keys=${BENCH_KEYS:-1000}
vars=${BENCH_VARS:-32767}  # the most a dataset holds
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$dir

percentiles() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "no measures"; exit 1 }
    m = v[int((NR + 1) / 2)]; i = int(NR * 0.99 + 0.999); if (i > NR) i = NR
    printf "median %.3f ms, p99 %.3f ms, max %.3f ms (%d measures)", m, v[i], v[NR], NR }'
}

# big_dlg FILE ONCHANGE: three tabs of 150 controls; the first field's
# onchange option (empty for none).
big_dlg() {
  {
    echo "VERSION 14.2"
    echo "POSITION . . 600 500"
    echo "OK ok1"
    echo "CANCEL can1"
    for t in 1 2 3; do
      echo "DIALOG p$t, tabtitle(\"Tab $t\")"
      echo "BEGIN"
      [ "$t" = 1 ] && echo "  EDIT f 10 10 200 ., label(\"Field\") $2"
      for i in $(seq 1 149); do
        x=$(( (i % 3) * 190 + 10 )); y=$(( (i / 3) * 9 + 40 ))
        case $(( i % 3 )) in
          0) echo "  EDIT e$i $x $y 180 ., default(v$i)" ;;
          1) echo "  CHECKBOX c$i $x $y 180 ., label(\"c$i\") option(o$i)" ;;
          2) echo "  TEXT t$i $x $y 180 ., label(\"text $i\")" ;;
        esac
      done
      echo "END"
    done
    echo "PROGRAM ch"
    echo "BEGIN"
    echo "  put \"display \" p1.f"
    echo "  beginoptions"
    for i in $(seq 1 3 60); do echo "  option p1.c$i"; done
    echo "  endoptions"
    echo "END"
    echo "PROGRAM command"
    echo "BEGIN"
    echo "  put \"display 1\""
    echo "END"
  } > "$1"
}

keys_gsc() {
  # Types the keys in lines of 50, each key timed by the field.
  {
    echo "type _dialog show $1"
    echo "key Return"
    echo "wait"
    echo "click $1_dlg/p1.f"
    local left=$keys
    while [ "$left" -gt 0 ]; do
      local n=$(( left < 50 ? left : 50 ))
      printf 'type %s\n' "$(head -c "$n" < /dev/zero | tr '\0' 'a')"
      echo "key Backspace"
      left=$(( left - n - 1 ))
    done
  } > "$dir/$1.gsc"
}

big_dlg "$dir/keyon.dlg" 'onchange("program ch")'
big_dlg "$dir/keyoff.dlg" ''
for d in keyon keyoff; do
  keys_gsc "$d"
  (cd "$dir" && HOME="$dir" ORVEL_LATENCY_LOG="$dir/$d.log" "$gui" -q -script "$d.gsc" > /dev/null)
done
on=$(awk '$1 == "dialog_key" { print $2 }' "$dir/keyon.log" | percentiles)
off=$(awk '$1 == "dialog_key" { print $2 }' "$dir/keyoff.log" | percentiles)
echo "Keys into a field of a 3-tab x 150-control dialog, onchange running a program: $on"
echo "The same keys without onchange: $off"

# ---- A variable list over many variables ------------------------------------------------
mkdir "$dir/vars"
printf '_dsasys Kmax %d\n' "$vars" > "$dir/vars/profile.do"
printf 'set obs 1\nforvalues i = 1/%d {\n  quietly generate v`i'"'"' = 1\n}\n' "$vars" > "$dir/vars/make.do"
printf 'VERSION 14.2\nPOSITION . . 300 100\nOK ok1\nDIALOG main\nBEGIN\n  VARLIST vl 10 10 200 .\nEND\n' > "$dir/vars/vl.dlg"
{
  echo "type do make"
  echo "key Return"
  echo "wait"
  echo "type _dialog show vl"
  echo "key Return"
  echo "wait"
  echo "click vl_dlg/main.vl"
  for _ in $(seq 20); do
    echo "key Alt+Down"
    echo "key Escape"
  done
  echo "state vl_dlg/main.vl"
} > "$dir/vars/vl.gsc"
shown=$(cd "$dir/vars" && HOME="$dir" ORVEL_LATENCY_LOG="$dir/vl.log" "$gui" -q -script vl.gsc)
pop=$(awk '$1 == "dialog_popup" { print $2 }' "$dir/vl.log" | percentiles)
echo "Variable list popping up over $vars variables: $pop ($shown)"
