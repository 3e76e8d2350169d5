#!/usr/bin/env python3
"""Whole runs side by side, as processes.

The largest problem (200 groups x 45 persons x 20 variables, pattern 2,
jackknife, multivariate summary) with the fast path (kolvan) and with the
reference loops (kolvan_reference), and the typical problem (10 groups of 6
persons, 3 variables) against a run whose setup and data files are empty.
Prints median wall times, the peak resident memory of the fast largest run,
and whether the two largest listings are byte-identical.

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


def problem(folder, *options):
    subprocess.run([generate, folder, *options], check=True, stdout=subprocess.DEVNULL)
    return folder


def run(program, folder):
    """Wall seconds of one run."""
    answer = (os.path.join(folder, "io.txt") + "\n").encode()
    start = time.perf_counter()
    subprocess.run([program], input=answer, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def peak(program, folder):
    """Peak resident kilobytes of one run, as /usr/bin/time sees it."""
    with tempfile.NamedTemporaryFile() as report:
        answer = (os.path.join(folder, "io.txt") + "\n").encode()
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name, program], input=answer,
                       stdout=subprocess.DEVNULL, check=True)
        return int(open(report.name).read().split()[-1])


def median(program, folder, count=runs):
    return statistics.median(run(program, folder) for _ in range(count))


with tempfile.TemporaryDirectory() as work:
    largest = ["--groups", "200", "--persons", "45", "--variables", "20", "--pattern", "2",
               "--jackknife", "1", "--output", "2"]
    large = problem(os.path.join(work, "large"), *largest)
    large_ref = problem(os.path.join(work, "large-ref"), *largest)
    typical = problem(os.path.join(work, "typical"), "--groups", "10", "--persons", "6",
                      "--variables", "3")
    empty = problem(os.path.join(work, "empty"))
    for name in ("setup.txt", "data.txt"):
        open(os.path.join(empty, name), "w").close()

    fast_time = median(fast, large)
    fast_peak = peak(fast, large)
    ref_time = median(reference, large_ref)
    same = filecmp.cmp(os.path.join(large, "listing.txt"),
                       os.path.join(large_ref, "listing.txt"), shallow=False)
    typical_time = median(fast, typical, 20 * runs)
    empty_time = median(fast, empty, 20 * runs)

print(f"largest problem, 200 x 45 x 20, jackknife (median of {runs} runs):")
print(f"  fast        {fast_time:8.3f} s   peak {fast_peak / 1024:.1f} MB")
print(f"  reference   {ref_time:8.3f} s")
print(f"  ratio       {fast_time / ref_time:8.3f}     listings identical: {'yes' if same else 'NO'}")
print(f"typical problem, 10 x 6 x 3 (median of {20 * runs} runs):")
print(f"  typical     {typical_time * 1000:8.2f} ms")
print(f"  empty setup {empty_time * 1000:8.2f} ms")
print(f"  ratio       {typical_time / empty_time:8.2f}")
