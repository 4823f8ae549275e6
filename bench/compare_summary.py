#!/usr/bin/env python3
"""Medians of two builds' benchmark runs side by side (from compare_builds.sh).

For each benchmark: the median real time of each round (the median of its
repetitions), before and after, the ratio after / before of their medians,
and the range of the ratios taken within each round, which shows how far
the machine moved the figures. Counters the programs report (server CPU,
page faults) are given the same way.
    bench/compare_summary.py OUT_DIR
"""
import glob
import json
import os
import re
import statistics
import sys


def load(out_dir):
    runs = {}  # (program, name) -> {side: {round: value}}
    for path in sorted(glob.glob(os.path.join(out_dir, "*.json"))):
        match = re.fullmatch(r"(\w+)-(before|after)-(\d+)\.json", os.path.basename(path))
        if not match:
            continue
        program, side, round_ = match.group(1), match.group(2), int(match.group(3))
        try:
            with open(path) as file:
                report = json.load(file)
        except (OSError, json.JSONDecodeError):  # a run not finished
            continue
        for bench in report["benchmarks"]:
            if bench.get("aggregate_name") != "median":
                continue
            figures = {"time": bench["real_time"]}
            for key, value in bench.items():
                if key.endswith("_us") or key == "faults":
                    figures[key] = value
            for key, value in figures.items():
                name = bench["run_name"] + ("" if key == "time" else f" [{key}]")
                runs.setdefault((program, name), {}).setdefault(side, {})[round_] = value
    return runs


def span(values, form):
    low, high = min(values), max(values)
    return form.format(low) if low == high else (form + "-" + form).format(low, high)


def main():
    runs = load(sys.argv[1])
    print(f"{'program':<11} {'benchmark':<40} {'before':>19} {'after':>19} {'ratio':>7} {'per round':>13}")
    for (program, name), sides in runs.items():
        before, after = sides.get("before", {}), sides.get("after", {})
        rounds = sorted(set(before) & set(after))
        if not rounds:
            continue
        form = "{:.0f}" if max(before.values()) >= 100 else "{:.2f}"
        middle = statistics.median(before[r] for r in rounds)
        if middle == 0 or 0 in (before[r] for r in rounds):  # a count of none, such as page faults
            ratio, per_round = "-", "-"
        else:
            ratio = "{:.3f}x".format(statistics.median(after[r] for r in rounds) / middle)
            per_round = span([after[r] / before[r] for r in rounds], "{:.2f}")
        print(f"{program:<11} {name:<40} {span(list(before.values()), form):>19} "
              f"{span(list(after.values()), form):>19} {ratio:>7} {per_round:>13}")


if __name__ == "__main__":
    main()
