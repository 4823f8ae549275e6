#!/usr/bin/env bash
# Sign recordings against the best general tools on the same frames:
#   bench/record/against_tools.sh BUILD_DIR [ROUNDS]
# For each case the sign records a GIF and a lossless WebP; `gifsicle -O3`
# optimises our GIF, and `img2webp -lossless` (its default effort) encodes
# the frames of our WebP. Every file is decoded and its showings compared
# with ours (bench/record/animation_frames same), so the sizes are of the
# same pictures for the same times. Times are the best of ROUNDS (default 3)
# runs, ours of the whole program (start, playing the sign, encoding).
set -euo pipefail
build=$(cd "${1:?usage: against_tools.sh BUILD_DIR [ROUNDS]}" && pwd)
rounds=${2:-3}
cd "$(dirname "$0")/../.."
scripts/ensure-deps.sh bench
sign=$build/examples/sign/tarnwick-sign
frames=$build/bench/record/animation_frames
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

long=""
while [ ${#long} -lt 200 ]; do long+="Tarnwick 95 message sign, "; done
long=${long:0:200}
names=("200-character scroll" "effect 5" "effect 34" "effect 21, 3-D border, colours" "scroll by 3 columns, no grid, 200 columns")
options=("--caption '$long'" "--effect 5" "--effect 34"
  "--effect 21 --border 3d --fore '#FFCC00' --back '#202040'"
  "--caption 'Free memory: 61 %, swap: 12 %' --scroll-amount 2 --grid off --columns 200 --interval 50")

# Best wall time of `rounds` runs of a command, in seconds.
best() {
  local fastest="" t
  for _ in $(seq "$rounds"); do
    local start
    start=$(date +%s.%N)
    eval "$@" >/dev/null 2>&1
    t=$(awk "BEGIN { print $(date +%s.%N) - $start }")
    if [ -z "$fastest" ] || awk "BEGIN { exit !($t < $fastest) }"; then fastest=$t; fi
  done
  printf '%.3f' "$fastest"
}

printf '| recording | ours | tool | size ratio | time ratio |\n|---|---|---|---|---|\n'
for i in "${!names[@]}"; do
  o=${options[$i]}
  t_gif=$(best "QT_QPA_PLATFORM=offscreen $sign $o --record $work/ours.gif")
  t_gifsicle=$(best "gifsicle -O3 $work/ours.gif -o $work/gifsicle.gif")
  "$frames" same "$work/ours.gif" "$work/gifsicle.gif"
  t_webp=$(best "QT_QPA_PLATFORM=offscreen $sign $o --record $work/ours.webp")
  mkdir -p "$work/frames"
  rm -f "$work"/frames/*
  "$frames" dump "$work/ours.webp" "$work/frames" > "$work/args"
  t_img2webp=$(best "img2webp -lossless \$(cat $work/args) -o $work/img2webp.webp")
  "$frames" same "$work/ours.webp" "$work/img2webp.webp"
  s() { stat -c %s "$1"; }
  r() { awk "BEGIN { printf \"%.3f\", $1 / $2 }"; }
  printf '| %s, GIF | %s B, %s s | gifsicle -O3 %s B, %s s | %s | %s |\n' "${names[$i]}" "$(s "$work/ours.gif")" \
    "$t_gif" "$(s "$work/gifsicle.gif")" "$t_gifsicle" "$(r "$(s "$work/ours.gif")" "$(s "$work/gifsicle.gif")")" \
    "$(r "$t_gif" "$t_gifsicle")"
  printf '| %s, WebP | %s B, %s s | img2webp -lossless %s B, %s s | %s | %s |\n' "${names[$i]}" \
    "$(s "$work/ours.webp")" "$t_webp" "$(s "$work/img2webp.webp")" "$t_img2webp" \
    "$(r "$(s "$work/ours.webp")" "$(s "$work/img2webp.webp")")" "$(r "$t_webp" "$t_img2webp")"
done
