#pragma once
// Work split over threads: a few independent chunks, taken one after the
// other by whichever thread is free, the calling thread among them, so that a
// thread the system starts late leaves its chunks to the others. Each chunk's
// work must touch only what is its own; the caller merges the results in
// chunk order, so that they are the same for any number of threads.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace kolvan::table {

// Calls work(chunk) for chunks 0..chunks-1 with at most `threads` threads.
// The first exception of a chunk (in chunk order) is thrown again once every
// chunk has ended.
inline void forEachChunk(std::size_t chunks, int threads,
                         const std::function<void(std::size_t chunk)>& work) {
  std::vector<std::exception_ptr> failures(chunks);
  std::atomic<std::size_t> next{0};
  const auto takeChunks = [&] {
    for (std::size_t chunk = next++; chunk < chunks; chunk = next++) {
      try {
        work(chunk);
      } catch (...) {
        failures[chunk] = std::current_exception();
      }
    }
  };
  std::vector<std::thread> helpers;
  const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), chunks);
  for (std::size_t helper = 1; helper < wanted; ++helper) {
    try {
      helpers.emplace_back(takeChunks);
    } catch (const std::system_error&) {
      break;
    }
  }
  takeChunks();
  for (std::thread& helper : helpers) helper.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

// The groups [0, count) in chunks of contiguous groups, a few for each thread:
// calls work(chunk, first, last) and returns the number of chunks.
inline std::size_t forEachGroupChunk(
    std::size_t count, int threads,
    const std::function<void(std::size_t chunk, std::size_t first, std::size_t last)>& work) {
  constexpr std::size_t kChunksPerThread = 4;
  const std::size_t chunks = std::max<std::size_t>(
      1, std::min(count, static_cast<std::size_t>(std::max(threads, 1)) * kChunksPerThread));
  forEachChunk(chunks, threads, [&](std::size_t chunk) {
    work(chunk, count * chunk / chunks, count * (chunk + 1) / chunks);
  });
  return chunks;
}

}  // namespace kolvan::table
