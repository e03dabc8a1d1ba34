# fuzz/run-fuzz judges a run by its slots: a slot that stopped early or
# ran under a tenth of the median of the run's slots (or, with several
# processes a target, of its target's) fails the run. Made-up logs of a
# run, judged by run-fuzz --summary.
run_fuzz=$(cd "$(dirname "$0")/../../fuzz" && pwd)/run-fuzz
source "$(dirname "$0")/lib.bash"
# judge JOBS SLOTS where SLOTS is a comma-separated list of slots and a slot is TARGET-N:EXECUTIONS[:STATUS]; prints
# run-fuzz's output and its exit status last.
judge() {
  local jobs=$1 s t e st targets=() slots
  IFS=, read -r -a slots <<< "$2"
  rm -rf tree && mkdir -p tree/logs tree/findings
  for s in "${slots[@]}"; do
    IFS=: read -r t e st <<< "$s"
    printf 'INITED\nstat::number_of_executed_units: %s\n' "$e" > "tree/logs/$t.log"
    echo "${st:-full}" > "tree/logs/$t.status"
    t=${t%-*}
    mkdir -p "tree/findings/$t"
    case " ${targets[*]} " in *" $t "*) ;; *) targets+=("$t") ;; esac
  done
  bash "$run_fuzz" --summary tree 100 "$jobs" "${targets[@]}" 2>&1
  echo "exit $?"
}
# name | jobs | slots | what the output must hold
cases=(
  "equal rates pass|1|dta-1:1000,expr-1:1000,xml-1:1000|exit 0"
  "one target at a twentieth of its wave fails|1|dta-1:1000,expr-1:1000,xml-1:50|FAILED: xml (slot 1 ran 50 executions, under a tenth of the median 1000 of the run's slots)"
  "a tenth of the wave passes|1|dta-1:1000,expr-1:1000,xml-1:100|exit 0"
  "a slot stopped early fails|1|dta-1:1000,expr-1:1000:stopped 30s into the run without a new finding|FAILED: expr (slot 1 stopped 30s into the run without a new finding)"
  "a slot under a tenth of its target's fails|3|dta-1:10000,dta-2:10000,dta-3:500,xml-1:600,xml-2:600,xml-3:600|FAILED: dta (slot 3 ran 500 executions, under a tenth of the median 10000 of its target's slots)"
  "several jobs at even rates pass|2|dta-1:900,dta-2:1000,xml-1:800,xml-2:700|exit 0"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name jobs slots want <<< "$c"
  out=$(judge "$jobs" "$slots")
  expect_contains "$out" "$want" "$name"
  case $want in
    "exit 0") expect_lacks "$out" "FAILED" "$name" ;;
    *) expect_contains "$out" "exit 1" "$name: exit status" ;;
  esac
done
finish
