#pragma once
// Work on the groups of a study split over threads: the groups in a few
// contiguous chunks, one a thread, the calling thread taking the first. Each
// chunk's work must touch only what is its own; results are merged by the
// caller in chunk order, so that they are the same for any number of threads.
#include <cstddef>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace kolvan::table {

// Calls work(chunk, first, last) for chunks 0..chunks-1 covering groups
// [0, count) in order, with at most `threads` threads; returns the number of
// chunks. A thread the system will not start leaves its chunk to the calling
// thread. The first exception of a chunk (in chunk order) is thrown again
// once every chunk has ended.
inline std::size_t forEachGroupChunk(
    std::size_t count, int threads,
    const std::function<void(std::size_t chunk, std::size_t first, std::size_t last)>& work) {
  const std::size_t chunks =
      std::max<std::size_t>(1, std::min<std::size_t>(count, static_cast<std::size_t>(
                                                                std::max(threads, 1))));
  std::vector<std::exception_ptr> failures(chunks);
  const auto run = [&](std::size_t chunk) {
    try {
      work(chunk, count * chunk / chunks, count * (chunk + 1) / chunks);
    } catch (...) {
      failures[chunk] = std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  std::vector<bool> started(chunks, false);
  for (std::size_t chunk = 1; chunk < chunks; ++chunk) {
    try {
      helpers.emplace_back(run, chunk);
      started[chunk] = true;
    } catch (const std::system_error&) {
    }
  }
  run(0);
  for (std::size_t chunk = 1; chunk < chunks; ++chunk)
    if (!started[chunk]) run(chunk);
  for (std::thread& helper : helpers) helper.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
  return chunks;
}

}  // namespace kolvan::table
