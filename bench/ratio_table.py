#!/usr/bin/env python3
"""Ratio table of a side-by-side benchmark program, from medians.

Runs a Google Benchmark program with repetitions (or reads the JSON it already
wrote) and prints, for every benchmark of ours, the median time of ours, of each
contender and their ratio (ours / theirs, above 1: we are slower). Both figures
are the same statistic, the median of the repetitions' times per iteration.

A benchmark's name is split at '/'. Ours are those with a part equal to --ours;
their contenders are the benchmarks whose names differ in that one part alone.

    bench/ratio_table.py build/bench/bench/bench_drawing_blitters --ours brixelon
    bench/ratio_table.py build/bench/bench/bench_drawing_rle --ours Ours --filter '/(32|64|128)/'
    bench/ratio_table.py build/bench/bench/bench_drawing_screen --ours DirtyRectangles
    bench/ratio_table.py --json run.json --ours brixelon
"""
import argparse
import json
import statistics
import subprocess
import sys


def medians(report, field):
    """Median time (ns per iteration; field real_time or cpu_time) of every benchmark, over its repetitions."""
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    times = {}
    for b in report["benchmarks"]:
        if b.get("run_type") == "aggregate" or b.get("error_occurred"):
            continue
        name = b.get("run_name", b["name"])
        times.setdefault(name, []).append(b[field] * scale[b.get("time_unit", "ns")])
    return {name: statistics.median(values) for name, values in times.items()}


def rows(times, ours):
    for name, own in times.items():
        parts = name.split("/")
        if ours not in parts:
            continue
        at = parts.index(ours)
        for other, theirs in times.items():
            o = other.split("/")
            if other == name or len(o) != len(parts) or o[:at] + o[at + 1:] != parts[:at] + parts[at + 1:]:
                continue
            case = "/".join(parts[:at] + parts[at + 1:])
            yield case, own, o[at], theirs


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program", nargs="?", help="the benchmark program to run")
    parser.add_argument("--json", help="read this JSON report instead of running a program")
    parser.add_argument("--ours", required=True, help="the name part that marks our own benchmarks")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--filter", default="", help="passed on as --benchmark_filter")
    parser.add_argument("--min-time", default="", help="passed on as --benchmark_min_time")
    parser.add_argument("--time", choices=("real", "cpu"), default="real",
                        help="wall-clock time, or the process's processor time (steadier on a busy machine)")
    args = parser.parse_args()
    if args.json:
        with open(args.json) as f:
            report = json.load(f)
    elif args.program:
        # Repetitions interleaved across benchmarks, so a drift of the machine's speed
        # weighs on ours and theirs alike.
        command = [args.program, "--benchmark_format=json", f"--benchmark_repetitions={args.repetitions}",
                   "--benchmark_enable_random_interleaving=true"]
        if args.filter:
            command.append(f"--benchmark_filter={args.filter}")
        if args.min_time:
            command.append(f"--benchmark_min_time={args.min_time}")
        report = json.loads(subprocess.run(command, check=True, stdout=subprocess.PIPE).stdout)
    else:
        parser.error("give a program or --json")
    table = sorted(rows(medians(report, args.time + "_time"), args.ours))
    width = max([len(r[0]) for r in table] + [4])
    print(f"{'case':<{width}}  {'ours us':>10}  {'peer':<18} {'peer us':>10}  {'ratio':>6}")
    for case, own, peer, theirs in table:
        print(f"{case:<{width}}  {own / 1e3:>10.2f}  {peer:<18} {theirs / 1e3:>10.2f}  {own / theirs:>6.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
