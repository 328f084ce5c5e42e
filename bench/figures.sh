#!/usr/bin/env bash
# The table of the benchmarks' instruction figures: each bench's console side
# against its plain side, counted by callgrind on every thread (the stand-in's
# threads left out, bench/callgrind-threads), with the ratio and its target.
# Instruction counts repeat on a busy machine where times do not; for the
# Connect, tick and monitoring rows the time ratio is printed beside them:
# the median of the per-pair ratios of a run at full speed (the sides take
# turns going first; a Connect pair is a Connect of the console and of the
# bare client, each to a quiet window), its least and greatest, and the
# machine's load (one minute) while it ran. With --before, every row is
# measured in a second build too (the same benches over an earlier console)
# and printed beside this build's: instructions and time, before and after.
#
#   bench/figures.sh [--time] [--before BUILD] [build folder] [rows...]   (default: build; every row)
#
# Rows: connect firstclick tick monitoring startup. The start-up row's
# anchor is the plain program of the same picture painted without OpenGL, as
# the console's window is; the same program painted with OpenGL and an empty
# window are reference lines below it. The monitoring rows are
# each page's bench sorted by id and by the user column (a text), each as it
# is, with contiguous churn (a tenth of the connections new each tick, the
# ended ones side by side), with scattered churn (the ended ones all over
# the table, new ids among earlier ones, every answer shuffled: the hard
# case) and with a server's churn beside it (scattered ends, ids rising each
# tick, every answer by id), and the first click onto the user column's
# title. --time
# leaves valgrind out and prints only the time columns of the Connect, first
# click, tick, monitoring and start-up rows (minutes, not an hour): the
# figures to take again on a quiet machine. The benches are copied without their debug information
# into a folder of their own (valgrind 3.19 cannot read split DWARF 5), so a
# normal build will do. Under valgrind a run takes minutes; the whole table
# near an hour (twice that with --before).
#
# Environment: FIGURES_N (Connect sizes, default "1000 10000"),
# FIGURES_ROWS (monitoring and tick rows, default 5000; "5000 50000" for
# both), FIGURES_PAGES (monitoring rows, default "gatewaymonitoring
# webclientmonitoring"), FIGURES_SHAPES (monitoring rows, default "plain
# churn scattered server plain,sort=1 churn,sort=1 scattered,sort=1
# server,sort=1 click"), FIGURES_CLICK_N (first click scale, default 1), FIGURES_PAIRS (pairs of a time run,
# default 41), FIGURES_KEEP=1 keeps the callgrind files (their folder is
# printed) for callgrind_annotate.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
timeOnly=0
before=
while [ $# -gt 0 ]; do
  case "$1" in
  --time) timeOnly=1; shift ;;
  --before) before=$2; shift 2 ;;
  *) break ;;
  esac
done
build=${1:-build}
[ $# -gt 0 ] && shift
rows=("$@")
if [ ${#rows[@]} -eq 0 ]; then
  if [ $timeOnly = 1 ]; then rows=(tick monitoring); else rows=(connect firstclick tick monitoring startup); fi
fi
for b in "$build" ${before:+"$before"}; do
  [ -d "$b/bench" ] || { echo "no benches in $b/bench (build the project first)" >&2; exit 2; }
done
[ $timeOnly = 1 ] || command -v valgrind > /dev/null || { echo "valgrind is not installed (scripts/setup)" >&2; exit 2; }

work=$(mktemp -d /tmp/quorvane-figures.XXXXXX)
if [ "${FIGURES_KEEP:-0}" = 1 ]; then
  echo "callgrind files in $work" >&2
else
  trap 'rm -rf "$work"' EXIT
fi

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
table=()

# The bench `name` of build folder $2 (default: this build), without its
# debug information.
stripped() {
  local name=$1 from=${2:-$build}
  local dir
  dir="$work/bin-$(cd "$from" && pwd | md5sum | cut -c1-8)"
  if [ ! -x "$dir/$name" ]; then
    mkdir -p "$dir"
    objcopy --strip-debug "$from/bench/$name" "$dir/$name"
  fi
  echo "$dir/$name"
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

# The time columns of the start-up row: bench_startup's first pairs (the
# console against the plain program painted without OpenGL, to the first
# frame), their least and greatest, and the load; build folder.
timedStartup() {
  local out
  out=$(env -u QT_QPA_PLATFORM "$1/bench/bench_startup" "${FIGURES_PAIRS:-41}" 2>/dev/null) \
    || { echo "failed: bench_startup (time run)" >&2; echo "- - -"; return 0; }
  awk '!r && /ratio \(per pair\)/ { r = sprintf("%.2f %.2f-%.2f", $5, $4, $6) }
       /^machine load/ { l = $3 }
       END { if (r == "") r = "- -"; if (l == "") l = "-"; print r, l }' <<< "$out"
}

ratioOf() {
  awk -v c="$1" -v p="$2" 'BEGIN { if (p > 0) printf "%.3f", c / p; else print "-" }'
}

row() { # name console plain target [time median, spread, load]
  table+=("$(printf '%-52s %15s %15s %7s %9s %7s %11s %6s' "$1" "$2" "$3" "$(ratioOf "$2" "$3")" "$4" "${5:-}" \
    "${6:-}" "${7:-}")")
  echo "${table[-1]}" >&2
}

# A row measured in both builds: `measure` (a function printing "console
# plain [time spread load]") run with the build folder, then the rest of
# its arguments. Without --before, the row of this build alone.
measured() { # name target measure args...
  local name=$1 target=$2 measure=$3
  shift 3
  local after earlier
  read -r -a after <<< "$("$measure" "$build" "$@")"
  if [ -z "$before" ]; then
    row "$name" "${after[0]}" "${after[1]}" "$target" "${after[2]:-}" "${after[3]:-}" "${after[4]:-}"
    return
  fi
  read -r -a earlier <<< "$("$measure" "$before" "$@")"
  table+=("$(printf '%-52s %13s %13s %7s | %13s %13s %7s %9s | %5s %11s %6s | %5s %11s %6s' "$name" "${earlier[0]}" \
    "${earlier[1]}" "$(ratioOf "${earlier[0]}" "${earlier[1]}")" "${after[0]}" "${after[1]}" \
    "$(ratioOf "${after[0]}" "${after[1]}")" "$target" "${earlier[2]:--}" "${earlier[3]:--}" "${earlier[4]:--}" \
    "${after[2]:--}" "${after[3]:--}" "${after[4]:--}")")
  echo "${table[-1]}" >&2
}

# Console and bare client instructions of one Connect of n entries, then the
# time columns of a run at full speed (the sides taking turns): build, n.
measureConnect() {
  local from=$1 n=$2 bin out c=- p=-
  if [ $timeOnly = 0 ]; then
    bin=$(stripped bench_connect "$from")
    out="$work/connect-$n-$(basename "$(dirname "$bin")")"
    callgrind "$out-console" "$bin" "$n" 1 console >&2 || true
    callgrind "$out-bare" "$bin" "$n" 1 bare >&2 || true
    # The warm-up Connect and the timed one: half for one.
    c=$(( $(instructions "$out-console") / 2 ))
    p=$(( $(instructions "$out-bare") / 2 ))
  fi
  echo "$c $p $(timed "$from/bench/bench_connect" "$n" "${FIGURES_PAIRS:-41}")"
}

# Console and plain instructions of a tick bench under callgrind, then the
# time columns of a run at full speed: build, output name, bench, rows,
# arguments after the ticks.
measureTicks() {
  local from=$1 name=$2 bench=$3 r=$4
  shift 4
  local c=- p=- bin out
  if [ $timeOnly = 0 ]; then
    bin=$(stripped "$bench" "$from")
    out="$work/$name-$(basename "$(dirname "$bin")")"
    for side in console plain; do
      QUORVANE_BENCH_PROFILE=$side callgrind "$out-$side" "$bin" "$r" 5 "$@" >&2 || true
    done
    c=$(instructions "$out-console")
    p=$(instructions "$out-plain")
  fi
  echo "$c $p $(timed "$from/bench/$bench" "$r" "${FIGURES_PAIRS:-41}" "$@")"
}

for what in "${rows[@]}"; do
  if [ $timeOnly = 1 ] && [ "$what" != tick ] && [ "$what" != monitoring ] && [ "$what" != firstclick ] \
    && [ "$what" != connect ] && [ "$what" != startup ]; then
    echo "--time: row $what has no time column (connect, first click, tick, monitoring and start-up have)" >&2
    continue
  fi
  case "$what" in
  connect)
    for n in ${FIGURES_N:-1000 10000}; do
      target="<= 1.3"
      [ "$n" -ge 10000 ] && target="<= 1.10"
      measured "Connect N=$n" "$target" measureConnect "$n"
    done
    ;;
  firstclick)
    # Measured in each build on its own (their rows one after the other).
    for from in ${before:+"$before"} "$build"; do
      label=
      [ "$from" = "$before" ] && [ "$from" != "$build" ] && label=" [before]"
      tag=$(basename "$(dirname "$(stripped bench_connect "$from")")")
      bin=$(stripped bench_firstclick "$from")
      n=${FIGURES_CLICK_N:-1}
      # The time columns: one run of FIGURES_PAIRS pairs at full speed (each
      # a fresh console, the sides taking turns going first), per page the
      # median, least and greatest of the pairs' ratios to the first paint,
      # and the machine's load. Its pages are the side-bar entries.
      "$from/bench/bench_firstclick" "$n" "${FIGURES_PAIRS:-41}" > "$work/$tag-click-times" 2> /dev/null \
        || echo "failed: bench_firstclick (time run)" >&2
      mapfile -t pages < <(awk '/ view\(s\), / { print $1 }' "$work/$tag-click-times")
      clickTime() {
        awk -v p="$1" '/ view\(s\), / { page = $1 }
          /^ to the first paint/ { first = 1; next }
          first && /ratio \(per pair\)/ { if (page == p) r = sprintf("%.2f %.2f-%.2f", $5, $4, $6); first = 0 }
          /^machine load/ { l = $3 }
          END { if (r == "") r = "- -"; if (l == "") l = "-"; print r, l }' "$work/$tag-click-times"
      }
      if [ $timeOnly = 1 ]; then
        for page in "${pages[@]}"; do
          read -r -a t <<< "$(clickTime "$page")"
          row "first click $page (N=$n)$label" - - "<= 1.2" "${t[@]}"
        done
        continue
      fi
      # The stand-in served by "serve" while the profiled runs go.
      fifo="$work/$tag-serve.in"
      mkfifo "$fifo"
      "$bin" "$n" serve < "$fifo" > "$work/$tag-serve.out" 2> "$work/$tag-serve.err" &
      server=$!
      exec 9> "$fifo"
      for _ in $(seq 600); do
        [ -s "$work/$tag-serve.out" ] && break
        sleep 0.5
      done
      # The console's command, and the plain side's (a bench of before the
      # plain side had a process of its own printed one command, whose run
      # holds both sides of each click: one profiled run a page).
      sleep 1
      consoleCommand=$(sed -n 1p "$work/$tag-serve.out")
      plainCommand=$(sed -n 2p "$work/$tag-serve.out")
      [ -n "$consoleCommand" ] || { echo "bench_firstclick serve printed no command" >&2; exec 9>&-; exit 1; }
      out="$work/$tag-click"
      if [ -n "$plainCommand" ]; then
        # One run of each side, every click dumped on its own ("console
        # <entry>", "plain <entry>").
        eval "QUORVANE_BENCH_PROFILE='*' callgrind '$out-console' $consoleCommand"
        eval "QUORVANE_BENCH_PROFILE='*' callgrind '$out-plain' $plainCommand"
      fi
      for page in "${pages[@]}"; do
        consoleOut="$out-console"
        plainOut="$out-plain"
        if [ -z "$plainCommand" ]; then
          consoleOut="$out-$page"
          plainOut="$out-$page"
          eval "QUORVANE_BENCH_PROFILE='$page' callgrind '$consoleOut' $consoleCommand"
        fi
        consoleDump=$(grep -l "Trigger: Client Request: console $page\$" "$consoleOut".[0-9]*-01 | head -1)
        plainDump=$(grep -l "Trigger: Client Request: plain $page\$" "$plainOut".[0-9]*-01 | head -1)
        consoleDump=${consoleDump#"$consoleOut".}
        plainDump=${plainDump#"$plainOut".}
        read -r -a t <<< "$(clickTime "$page")"
        row "first click $page (N=$n)$label" "$(instructions "$consoleOut" "${consoleDump%-01}")" \
          "$(instructions "$plainOut" "${plainDump%-01}")" "<= 1.2" "${t[@]}"
      done
      exec 9>&-
      wait "$server" || true
    done
    ;;
  tick)
    for r in ${FIGURES_ROWS:-5000}; do
      for table_kind in gateway webclient; do
        measured "tick $table_kind ($r rows)" "<= 1.0" measureTicks "tick-$table_kind-$r" bench_tick "$r" \
          "$table_kind"
      done
    done
    ;;
  monitoring)
    for r in ${FIGURES_ROWS:-5000}; do
      for bench in ${FIGURES_PAGES:-gatewaymonitoring webclientmonitoring}; do
        for shape in ${FIGURES_SHAPES:-plain churn scattered server plain,sort=1 churn,sort=1 scattered,sort=1 server,sort=1 click}; do
          IFS=, read -r -a args <<< "$shape"
          [ "${args[0]}" = plain ] && args=("${args[@]:1}")
          target="<= 1.0"
          measured "$bench ($r rows, $shape)" "$target" measureTicks "$bench-$r-${shape//[,=]/-}" "bench_$bench" \
            "$r" "${args[@]}"
        done
      done
    done
    ;;
  startup)
    # Measured in each build on its own (their rows one after the other).
    for from in ${before:+"$before"} "$build"; do
      label=
      [ "$from" = "$before" ] && [ "$from" != "$build" ] && label=" [before]"
      # The time columns: bench_startup's pairs at full speed under an Xvfb
      # of its own, the console against the plain program without OpenGL
      # (its first lines), to the first frame.
      read -r -a t <<< "$(timedStartup "$from")"
      if [ $timeOnly = 1 ]; then
        row "start-up to first paint (Xvfb)$label" - - "<= 1.15" "${t[@]}"
        continue
      fi
      tag=$(basename "$(dirname "$(stripped bench_connect "$from")")")
      # Each process whole, to its first frame, under an Xvfb of its own: the
      # console against the plain program that shows the same picture (the
      # picture taken from the console's window first, at full speed)
      # painted without OpenGL, as the console's window is; against the same
      # program painted with OpenGL and an empty QMainWindow as reference
      # lines.
      console=$(stripped bench_startup "$from")
      plain=$(stripped bench_startup_plain "$from")
      empty=$(stripped bench_startup_empty "$from")
      xvfb() { QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" "$@"; }
      xvfb "$from/bench/bench_startup" --picture "$work/$tag-startup-picture" > "$work/$tag-startup-picture.log" 2>&1 \
        || { echo "failed: the console's first picture" >&2; tail -5 "$work/$tag-startup-picture.log" >&2; }
      for side in console raster opengl empty; do
        case $side in
        console) args=("$console" --console) ;;
        raster) args=("$plain" "$work/$tag-startup-picture" --raster) ;;
        opengl) args=("$plain" "$work/$tag-startup-picture") ;;
        empty) args=("$empty") ;;
        esac
        xvfb valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$work/$tag-startup-$side" "${args[@]}" \
          > "$work/$tag-startup-$side.log" 2>&1 || { echo "failed: start-up $side" >&2; tail -5 "$work/$tag-startup-$side.log" >&2; }
      done
      row "start-up to first paint (Xvfb)$label" "$(instructions "$work/$tag-startup-console")" \
        "$(instructions "$work/$tag-startup-raster")" "<= 1.15" "${t[@]}"
      row "  the same, the plain one painted with OpenGL" "$(instructions "$work/$tag-startup-console")" \
        "$(instructions "$work/$tag-startup-opengl")" "-"
      row "  the same, against an empty window" "$(instructions "$work/$tag-startup-console")" \
        "$(instructions "$work/$tag-startup-empty")" "-"
    done
    ;;
  *)
    echo "unknown row $what (connect firstclick tick monitoring startup)" >&2
    exit 2
    ;;
  esac
done

# The head each build's source stands at (-dirty: with changes not
# committed, which the build may hold), and the pairs of a time run.
headOf() {
  local source
  source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt" 2> /dev/null)
  git -C "${source:-.}" describe --always --dirty --abbrev=7 2> /dev/null || echo "?"
}
for b in ${before:+"$before"} "$build"; do
  printf '%s: head %s\n' "$b" "$(headOf "$b")"
done
printf 'time: the median of %s pairs per row, (least-greatest), the load (one minute)\n' "${FIGURES_PAIRS:-41}"
if [ -n "$before" ]; then
  printf '%-52s %13s %13s %7s | %13s %13s %7s %9s | %5s %11s %6s | %5s %11s %6s\n' "instructions, every thread" \
    "console" "plain" "before" "console" "plain" "after" "target" "time" "(min-max)" "load" "time" "(min-max)" "load"
  printf '%-52s %13s %13s %7s | %13s %13s %7s %9s | %5s %11s %6s | %5s %11s %6s\n' "" "($before)" "" "" "($build)" "" \
    "" "" "before" "" "" "after" "" ""
else
  printf '%-52s %15s %15s %7s %9s %7s %11s %6s\n' "instructions, every thread" "console" "plain" "ratio" "target" \
    "time" "(min-max)" "load"
fi
printf '%s\n' "${table[@]}"
