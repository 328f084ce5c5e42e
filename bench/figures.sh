#!/usr/bin/env bash
# The table of the benchmarks' instruction figures: each bench's console side
# against its plain side, counted by callgrind on every thread (the stand-in's
# threads left out, bench/callgrind-threads), with the ratio and its target.
# Instruction counts repeat on a busy machine where times do not; for the
# tick and monitoring rows the time ratio is printed beside them: the
# median of the per-pair ratios of a run at full speed (the sides take
# turns going first), its least and greatest, and the machine's load (one
# minute) while it ran.
#
#   bench/figures.sh [--time] [build folder] [rows...]   (default: build; every row)
#
# Rows: connect firstclick tick monitoring startup. The monitoring rows are
# each page's bench as it is and with churn (a tenth of the connections new
# each tick). --time leaves valgrind out and prints only the time columns of
# the tick and monitoring rows (minutes, not an hour): the figures to take
# again on a quiet machine. The benches are copied without their debug
# information into a folder of their own (valgrind 3.19 cannot read split
# DWARF 5), so a normal build will do. Under valgrind a run takes minutes;
# the whole table near an hour.
#
# Environment: FIGURES_N (Connect sizes, default "1000 10000"),
# FIGURES_ROWS (monitoring rows, default 5000), FIGURES_CLICK_N (first click
# scale, default 1), FIGURES_PAIRS (pairs of a time run, default 41),
# FIGURES_KEEP=1 keeps the callgrind files (their folder is printed) for
# callgrind_annotate.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
timeOnly=0
if [ "${1:-}" = --time ]; then
  timeOnly=1
  shift
fi
build=${1:-build}
[ $# -gt 0 ] && shift
rows=("$@")
if [ ${#rows[@]} -eq 0 ]; then
  if [ $timeOnly = 1 ]; then rows=(tick monitoring); else rows=(connect firstclick tick monitoring startup); fi
fi
[ -d "$build/bench" ] || { echo "no benches in $build/bench (build the project first)" >&2; exit 2; }
[ $timeOnly = 1 ] || command -v valgrind > /dev/null || { echo "valgrind is not installed (scripts/setup)" >&2; exit 2; }

work=$(mktemp -d /tmp/quorvane-figures.XXXXXX)
if [ "${FIGURES_KEEP:-0}" = 1 ]; then
  echo "callgrind files in $work" >&2
else
  trap 'rm -rf "$work"' EXIT
fi

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
table=()

stripped() {
  local name=$1
  if [ ! -x "$work/bin/$name" ]; then
    mkdir -p "$work/bin"
    objcopy --strip-debug "$build/bench/$name" "$work/bin/$name"
  fi
  echo "$work/bin/$name"
}

# The instructions of every thread but the stand-in's, of one callgrind run
# whose output went to $1 (the sum, or of dump $2).
instructions() {
  local out=$1 dump=${2:-}
  if [ -z "$dump" ]; then
    "$here/callgrind-threads" "$out" | awk '$1 == "sum" { print $2 }'
  else
    "$here/callgrind-threads" "$out" | awk -v d="$dump" '$1 == "sum" && $4 == d { print $5 }'
  fi
}

callgrind() {
  local out=$1
  shift
  valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes --callgrind-out-file="$out" "$@" \
    > "$out.log" 2>&1 || { echo "failed: $* (see $out.log)" >&2; tail -5 "$out.log" >&2; return 1; }
}

# The time columns of a bench's run at full speed ("$@": the command): the
# median ratio of its pairs, their least and greatest, and the load.
timed() {
  local out
  out=$("$@" 2>/dev/null) || { echo "failed: $* (time run)" >&2; echo "- - -"; return 0; }
  awk '/ratio \(per pair\)/ { r = sprintf("%.2f %.2f-%.2f", $5, $4, $6) }
       /^machine load/ { l = $3 }
       END { if (r == "") r = "- -"; if (l == "") l = "-"; print r, l }' <<< "$out"
}

row() { # name console plain target [time median, spread, load]
  local ratio
  ratio=$(awk -v c="$2" -v p="$3" 'BEGIN { if (p > 0) printf "%.2f", c / p; else print "-" }')
  table+=("$(printf '%-40s %15s %15s %7s %9s %7s %11s %6s' "$1" "$2" "$3" "$ratio" "$4" "${5:-}" "${6:-}" "${7:-}")")
  echo "${table[-1]}" >&2
}

for what in "${rows[@]}"; do
  if [ $timeOnly = 1 ] && [ "$what" != tick ] && [ "$what" != monitoring ]; then
    echo "--time: row $what has no time column (tick and monitoring have)" >&2
    continue
  fi
  case "$what" in
  connect)
    bin=$(stripped bench_connect)
    for n in ${FIGURES_N:-1000 10000}; do
      callgrind "$work/connect-$n-console" "$bin" "$n" 1 console
      callgrind "$work/connect-$n-bare" "$bin" "$n" 1 bare
      # The warm-up Connect and the timed one: half for one.
      c=$(( $(instructions "$work/connect-$n-console") / 2 ))
      b=$(( $(instructions "$work/connect-$n-bare") / 2 ))
      target="<= 1.3"
      [ "$n" -ge 10000 ] && target="<= 1.2"
      row "Connect N=$n" "$c" "$b" "$target"
    done
    ;;
  firstclick)
    bin=$(stripped bench_firstclick)
    n=${FIGURES_CLICK_N:-1}
    # The side-bar entries, from one run at full speed.
    mapfile -t pages < <("$build/bench/bench_firstclick" "$n" 1 | awk '/ view\(s\), / { print $1 }')
    # The stand-in served by "serve" while the profiled runs go.
    fifo="$work/serve.in"
    mkfifo "$fifo"
    "$bin" "$n" serve < "$fifo" > "$work/serve.out" 2> "$work/serve.err" &
    server=$!
    exec 9> "$fifo"
    for _ in $(seq 600); do
      [ -s "$work/serve.out" ] && break
      sleep 0.5
    done
    command=$(head -1 "$work/serve.out")
    [ -n "$command" ] || { echo "bench_firstclick serve printed no command" >&2; exec 9>&-; exit 1; }
    for page in "${pages[@]}"; do
      out="$work/click-$page"
      eval "QUORVANE_BENCH_PROFILE='$page' callgrind '$out' $command"
      # The two dumps, "console <entry>" and "plain <entry>", in the order
      # the run made them.
      consoleDump=$(grep -l "Trigger: Client Request: console $page" "$out".[0-9]*-01 | head -1)
      plainDump=$(grep -l "Trigger: Client Request: plain $page" "$out".[0-9]*-01 | head -1)
      consoleDump=${consoleDump#"$out".}
      plainDump=${plainDump#"$out".}
      row "first click $page (N=$n)" "$(instructions "$out" "${consoleDump%-01}")" \
        "$(instructions "$out" "${plainDump%-01}")" "<= 1.5"
    done
    exec 9>&-
    wait "$server" || true
    ;;
  tick)
    r=${FIGURES_ROWS:-5000}
    for table_kind in gateway webclient; do
      c=- p=-
      if [ $timeOnly = 0 ]; then
        bin=$(stripped bench_tick)
        for side in console plain; do
          QUORVANE_BENCH_PROFILE=$side callgrind "$work/tick-$table_kind-$side" "$bin" "$r" 5 "$table_kind"
        done
        c=$(instructions "$work/tick-$table_kind-console")
        p=$(instructions "$work/tick-$table_kind-plain")
      fi
      # shellcheck disable=SC2046
      row "tick $table_kind ($r rows)" "$c" "$p" "<= 1.0" \
        $(timed "$build/bench/bench_tick" "$r" "${FIGURES_PAIRS:-41}" "$table_kind")
    done
    ;;
  monitoring)
    r=${FIGURES_ROWS:-5000}
    for bench in gatewaymonitoring webclientmonitoring; do
      for churn in "" churn; do
        name="$bench${churn:+-$churn}"
        c=- p=-
        if [ $timeOnly = 0 ]; then
          bin=$(stripped "bench_$bench")
          for side in console plain; do
            QUORVANE_BENCH_PROFILE=$side callgrind "$work/$name-$side" "$bin" "$r" 5 $churn
          done
          c=$(instructions "$work/$name-console")
          p=$(instructions "$work/$name-plain")
        fi
        # shellcheck disable=SC2046
        row "$bench ($r rows${churn:+, churn})" "$c" "$p" "<= 1.0" \
          $(timed "$build/bench/bench_$bench" "$r" "${FIGURES_PAIRS:-41}" $churn)
      done
    done
    ;;
  startup)
    # Each process whole, to its first frame, under an Xvfb of its own: the
    # console against the plain program that shows the same picture (the
    # picture taken from the console's window first, at full speed), and
    # against an empty QMainWindow as a second reference line.
    console=$(stripped bench_startup)
    plain=$(stripped bench_startup_plain)
    empty=$(stripped bench_startup_empty)
    xvfb() { QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" "$@"; }
    xvfb "$build/bench/bench_startup" --picture "$work/startup-picture" > "$work/startup-picture.log" 2>&1 \
      || { echo "failed: the console's first picture" >&2; tail -5 "$work/startup-picture.log" >&2; }
    for side in console plain empty; do
      case $side in
      console) args=("$console" --console) ;;
      plain) args=("$plain" "$work/startup-picture") ;;
      empty) args=("$empty") ;;
      esac
      xvfb valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$work/startup-$side" "${args[@]}" \
        > "$work/startup-$side.log" 2>&1 || { echo "failed: start-up $side" >&2; tail -5 "$work/startup-$side.log" >&2; }
    done
    row "start-up to first paint (Xvfb)" "$(instructions "$work/startup-console")" \
      "$(instructions "$work/startup-plain")" "<= 1.5"
    row "  the same, against an empty window" "$(instructions "$work/startup-console")" \
      "$(instructions "$work/startup-empty")" "-"
    ;;
  *)
    echo "unknown row $what (connect firstclick tick monitoring startup)" >&2
    exit 2
    ;;
  esac
done

printf '%-40s %15s %15s %7s %9s %7s %11s %6s\n' "instructions, every thread" "console" "plain" "ratio" "target" \
  "time" "(min-max)" "load"
printf '%s\n' "${table[@]}"
