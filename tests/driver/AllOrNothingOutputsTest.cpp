// A run that is refused or fails puts none of its JSON, CSV, page or saved
// cards in place: every output is named and checked against the inputs and the
// other outputs (by path, by device and inode, through links that point nowhere
// yet) before anything is written, and the outputs wait as temporary files until
// the run has succeeded. A FIFO or a device is written directly, never replaced.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <thread>

#include "../RunHarness.h"
#include "../ScratchFolder.h"

namespace kolvan::testing {
namespace {

namespace fs = std::filesystem;

struct Refusal {
  const char* what;
  std::vector<std::string> arguments;  // after "table data.csv -q"
  std::map<std::string, std::string> before;  // files there before the run
  std::vector<std::pair<std::string, std::string>> hardLinks;  // {link, existing file}
  std::vector<std::pair<std::string, std::string>> symbolicLinks;  // {link, target}
  int status;
  std::vector<std::string> absent;  // names the run must not create
};

TEST(AllOrNothingOutputs, RefusedOrFailedRunChangesNoOutputButItsListing) {
  const Refusal cases[] = {
      {"a page that cannot be written after the JSON",
       {"--json", "out.json", "--report", "/dev/full"},
       {{"out.json", "old json\n"}},
       {},
       {},
       2,
       {}},
      {"a page over the table, after CSV and JSON",
       {"--csv", "tables", "--json", "out.json", "--report", "data.csv"},
       {{"out.json", "old json\n"}},
       {},
       {},
       2,
       {"tables"}},
      {"the table as a CSV file of the run, beside an earlier CSV file",
       {"--csv", "."},
       {{"problems.csv", "old problems\n"}},
       {},
       {},
       2,
       {"means.csv"}},
      {"the listing over the saved setup cards",
       {"--save-cards", ".", "--listing", "setup.txt"},
       {{"setup.txt", "old setup\n"}},
       {},
       {},
       2,
       {"io.txt", "data.txt"}},
      {"the page a hard link to the JSON file",
       {"--json", "out.json", "--report", "page.html"},
       {{"out.json", "old json\n"}},
       {{"page.html", "out.json"}},
       {},
       2,
       {}},
      {"the JSON a link to the page that does not exist yet",
       {"--report", "page.html", "--json", "link.json", "--csv", "tables"},
       {},
       {},
       {{"link.json", "page.html"}},
       2,
       {"page.html", "tables"}},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = freshFolder();
    const bool tableIsACsvFile = c.arguments == std::vector<std::string>{"--csv", "."};
    const std::string table = tableIsACsvFile ? "groups.csv" : "data.csv";
    fs::copy_file(fs::path(KOLVAN_EXAMPLES) / "single-variable" / "data.csv", folder / table);
    const std::string tableBytes = readWholeFile(folder / table);
    for (const auto& [name, text] : c.before) writeWholeFile(folder / name, text);
    for (const auto& [link, file] : c.hardLinks) fs::create_hard_link(folder / file, folder / link);
    for (const auto& [link, target] : c.symbolicLinks) fs::create_symlink(target, folder / link);
    const std::vector<std::string> namesBefore = namesIn(folder);

    std::vector<std::string> arguments = {"table", table, "-q"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ConsoleRun run = runWithArguments(arguments, folder);

    EXPECT_EQ(run.status, c.status) << run.errors;
    EXPECT_EQ(run.errors.rfind("kolvan: cannot ", 0), 0u) << run.errors;
    EXPECT_EQ(readWholeFile(folder / table), tableBytes);
    for (const auto& [name, text] : c.before) EXPECT_EQ(readWholeFile(folder / name), text) << name;
    for (const std::string& name : c.absent) EXPECT_FALSE(fs::exists(folder / name)) << name;
    // Nothing new but the listing, which documents the stop, and no temporary file.
    std::vector<std::string> namesAfter = namesIn(folder);
    std::erase(namesAfter, table + ".listing.txt");
    EXPECT_EQ(namesAfter, namesBefore);
    for (const auto& [link, target] : c.symbolicLinks)
      EXPECT_TRUE(fs::is_symlink(folder / link)) << link;
  }
}

// A FIFO output is opened and written where it is: the reader gets the page
// and the FIFO stays a FIFO beside the JSON file put in place.
TEST(AllOrNothingOutputs, FifoIsWrittenDirectly) {
  const fs::path folder = freshFolder();
  fs::copy_file(fs::path(KOLVAN_EXAMPLES) / "single-variable" / "data.csv", folder / "data.csv");
  ASSERT_EQ(::mkfifo((folder / "page.html").c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] {
    const int fifo = ::open((folder / "page.html").c_str(), O_RDONLY);
    if (fifo < 0) return;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fifo, buffer, sizeof buffer)) > 0;)
      received.append(buffer, static_cast<std::size_t>(got));
    ::close(fifo);
  });
  const ConsoleRun run = runWithArguments(
      {"table", "data.csv", "-q", "--report", "page.html", "--json", "out.json"}, folder);
  reader.join();
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(received.find("<html"), std::string::npos);
  EXPECT_TRUE(fs::is_fifo(folder / "page.html"));
  EXPECT_TRUE(fs::is_regular_file(folder / "out.json"));
}

}  // namespace
}  // namespace kolvan::testing
