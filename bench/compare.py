#!/usr/bin/env python3
"""Whole runs side by side, as processes.

The largest problem (200 groups x 45 persons x 20 variables, pattern 2,
jackknife, multivariate summary) with the fast path on every core (the
default number of threads), on one thread (--threads 1), and with the
reference loops on one thread (kolvan_reference --threads 1); the typical
problem (10 groups of 6 persons, 3 variables) against a run whose setup and
data files are empty. The runs of one comparison take turns, so that a change
in the machine's load falls on all of them alike. Prints median wall times,
their ratios, the peak resident memory of the largest runs, and whether the
three largest listings are byte-identical.

    bench/compare.py [BUILD_DIR] [RUNS]    (defaults: build/bench, 5)
"""
import filecmp
import os
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build/bench"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
generate = os.path.join(build, "bench", "kolvan_generate")
fast = os.path.join(build, "kolvan")
reference = os.path.join(build, "bench", "kolvan_reference")
cores = os.cpu_count()


def problem(folder, *options):
    subprocess.run([generate, folder, *options], check=True, stdout=subprocess.DEVNULL)
    return folder


def command(program, folder, threads):
    """The program with the folder's I/O instructions file, quiet."""
    threads_option = ["--threads", str(threads)] if threads else []
    return [program, "-q", *threads_option, os.path.join(folder, "io.txt")]


def run(program, folder, threads=None):
    """Wall seconds of one run; threads None: the default (every core)."""
    start = time.perf_counter()
    subprocess.run(command(program, folder, threads), check=True)
    return time.perf_counter() - start


def peak(program, folder, threads=None):
    """Peak resident kilobytes of one run, as /usr/bin/time sees it."""
    with tempfile.NamedTemporaryFile() as report:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name,
                        *command(program, folder, threads)], check=True)
        return int(open(report.name).read().split()[-1])


def medians(contenders, count):
    """Median wall time of each (program, folder, threads), the runs taking turns."""
    times = [[] for _ in contenders]
    for _ in range(count):
        for i, contender in enumerate(contenders):
            times[i].append(run(*contender))
    return [statistics.median(t) for t in times]


def same(*folders):
    first = os.path.join(folders[0], "listing.txt")
    return all(filecmp.cmp(first, os.path.join(f, "listing.txt"), shallow=False)
               for f in folders[1:])


with tempfile.TemporaryDirectory() as work:
    largest = ["--groups", "200", "--persons", "45", "--variables", "20", "--pattern", "2",
               "--jackknife", "1", "--output", "2"]
    large = problem(os.path.join(work, "large"), *largest)
    large_one = problem(os.path.join(work, "large-one"), *largest)
    large_ref = problem(os.path.join(work, "large-ref"), *largest)
    typical = problem(os.path.join(work, "typical"), "--groups", "10", "--persons", "6",
                      "--variables", "3")
    empty = problem(os.path.join(work, "empty"))
    for name in ("setup.txt", "data.txt"):
        open(os.path.join(empty, name), "w").close()

    all_time, one_time, ref_time = medians(
        [(fast, large, None), (fast, large_one, 1), (reference, large_ref, 1)], runs)
    all_peak = peak(fast, large)
    one_peak = peak(fast, large_one, 1)
    identical = same(large, large_one, large_ref)
    typical_time, empty_time = medians([(fast, typical, None), (fast, empty, None)], 20 * runs)

print(f"largest problem, 200 x 45 x 20, jackknife (median of {runs} runs, {cores} cores):")
print(f"  fast, {cores} threads   {all_time:8.3f} s   peak {all_peak / 1024:.1f} MB")
print(f"  fast, 1 thread    {one_time:8.3f} s   peak {one_peak / 1024:.1f} MB")
print(f"  reference, 1 thread {ref_time:6.3f} s")
print(f"  {cores} threads / reference  {all_time / ref_time:6.3f}")
print(f"  {cores} threads / 1 thread   {all_time / one_time:6.3f}")
print(f"  1 thread / reference   {one_time / ref_time:6.3f}")
print(f"  listings identical: {'yes' if identical else 'NO'}")
print(f"typical problem, 10 x 6 x 3 (median of {20 * runs} runs):")
print(f"  typical     {typical_time * 1000:8.2f} ms")
print(f"  empty setup {empty_time * 1000:8.2f} ms")
print(f"  ratio       {typical_time / empty_time:8.2f}")
