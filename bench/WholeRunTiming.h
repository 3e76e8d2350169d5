#pragma once
// How a large whole run is timed: on one and on two threads (the argument),
// once per repetition, three repetitions, by the wall clock.
#include <benchmark/benchmark.h>

namespace kolvan::bench {

inline void timeLargeWholeRun(benchmark::internal::Benchmark* run) {
  run->ArgName("threads")
      ->Arg(1)
      ->Arg(2)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(3)
      ->UseRealTime();
}

}  // namespace kolvan::bench
