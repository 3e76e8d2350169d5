#pragma once
// The groups of a table split into contiguous chunks, one a thread, for the
// work that reads each group on its own (checks, field widths, data records).
// Each chunk writes only its own results, which the caller joins in chunk
// order, so the outcome is the same for any number of threads.
#include <algorithm>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace kolvan::table {

struct GroupChunk {
  std::size_t index = 0;  // from 0, in group order
  std::size_t begin = 0;  // first group
  std::size_t end = 0;    // one past the last group
};

// The chunks of `groups` groups for `threads` threads: as many chunks as
// threads (at least one), none empty unless there are no groups.
inline std::vector<GroupChunk> groupChunks(std::size_t groups, int threads) {
  const std::size_t count =
      std::max<std::size_t>(1, std::min<std::size_t>(groups, threads > 1 ? threads : 1));
  std::vector<GroupChunk> chunks;
  for (std::size_t i = 0; i < count; ++i)
    chunks.push_back({i, groups * i / count, groups * (i + 1) / count});
  return chunks;
}

// Runs work(chunk) for every chunk, the first on the calling thread and the
// others on threads of their own (on the calling thread when the system will
// not start one). The first exception in chunk order is thrown again after
// every chunk has ended.
template <typename Work>
void forEachChunk(const std::vector<GroupChunk>& chunks, Work&& work) {
  std::vector<std::exception_ptr> failures(chunks.size());
  const auto run = [&](std::size_t i) {
    try {
      work(chunks[i]);
    } catch (...) {
      failures[i] = std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  std::vector<std::size_t> unstarted;
  for (std::size_t i = 1; i < chunks.size(); ++i) {
    try {
      helpers.emplace_back(run, i);
    } catch (const std::system_error&) {
      unstarted.push_back(i);
    }
  }
  if (!chunks.empty()) run(0);
  for (const std::size_t i : unstarted) run(i);
  for (std::thread& helper : helpers) helper.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace kolvan::table
