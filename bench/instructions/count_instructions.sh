#!/usr/bin/env bash
# Instructions per call of each hot path of bench/instructions/hot_paths,
# counted by callgrind, for one build or two side by side (their ratio too).
# The machine's load does not move a count: one program gives the same count
# run after run, except monitor_refresh, whose figures and so whose
# repaints follow the machine's memory (a few per cent).
#   bench/instructions/count_instructions.sh BUILD_DIR [OTHER_BUILD_DIR]
set -euo pipefail
builds=()
for dir in "$@"; do builds+=("$(cd "$dir" && pwd)"); done
((${#builds[@]})) || { echo "usage: $0 BUILD_DIR [OTHER_BUILD_DIR]" >&2; exit 2; }
"$(dirname "$0")/../../scripts/ensure-deps.sh" bench
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each case with its number of calls: enough that a call's share of the
# work done once (caches filled, first allocations) is lost in rounding.
cases=(lcd_tick:200 lcd_colour:40 sign_scroll:500 sign_move_out:400 sign_colour:40 form_fill:400 c3d_meter:200
       c3d_caption:200 font_set:200 settings_save:40 record_wipe_gif:8 monitor_tick:100 monitor_refresh:20)

# Each build's program runs from a path of the same length: the text engine's
# counts move by some 0.4 % with the length of the program's path.
for i in "${!builds[@]}"; do
  mkdir "$work/$i"
  cp "${builds[$i]}/bench/instructions/hot_paths" "$work/$i/"
done

count() {  # index case calls: instructions per call
  local out=$work/callgrind.out
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect=RunMeasured --callgrind-out-file="$out" \
    "$work/$1/hot_paths" "$2" "$3" >/dev/null 2>"$work/log" || { cat "$work/log" >&2; exit 1; }
  awk -v calls="$3" '/^(summary|totals):/ { printf "%.0f", $2 / calls; exit }' "$out"
}

for i in "${!builds[@]}"; do echo "build $((i + 1)): ${builds[$i]}"; done
printf '%-16s' case
for i in "${!builds[@]}"; do printf ' %14s' "build $((i + 1))"; done
((${#builds[@]} == 2)) && printf ' %8s' "2 / 1"
echo
for entry in "${cases[@]}"; do
  name=${entry%%:*} calls=${entry##*:}
  figures=()
  for i in "${!builds[@]}"; do figures+=("$(count "$i" "$name" "$calls")"); done
  printf '%-16s' "$name"
  printf ' %14s' "${figures[@]}"
  ((${#builds[@]} == 2)) && awk -v a="${figures[0]}" -v b="${figures[1]}" 'BEGIN { printf " %7.3fx", b / a }'
  echo
done
