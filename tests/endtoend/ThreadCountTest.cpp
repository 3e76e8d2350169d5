// Whole runs with groups estimated on several threads: the listing, the result
// files, the console and the exit status are the same, byte for byte, for any
// number of threads, in the examples, in a run of several many-group problems
// that pass state from group to group and from problem to problem, and in
// runs that stop with a fatal error in a middle group.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../RunHarness.h"

namespace kolvan::testing {
namespace {

namespace fs = std::filesystem;

// What a run left behind: status, console, standard error and every output file.
struct RunOutputs {
  int status = 0;
  std::string console;
  std::string errors;
  std::vector<std::string> files;
};

// Runs io.txt in the folder with --threads N and reads the named outputs.
RunOutputs runWithThreads(const fs::path& folder, int threads,
                          const std::vector<std::string>& outputs) {
  for (const auto& output : outputs) fs::remove(folder / output);
  const ConsoleRun run = runWithArguments({"--threads", std::to_string(threads), "io.txt"}, folder);
  RunOutputs result{run.status, run.console, run.errors, {}};
  for (const auto& output : outputs)
    result.files.push_back(fs::exists(folder / output) ? readWholeFile(folder / output)
                                                       : "(not written)");
  return result;
}

void expectSameRun(const RunOutputs& run, const RunOutputs& expected,
                   const std::vector<std::string>& outputs) {
  EXPECT_EQ(run.status, expected.status);
  EXPECT_EQ(run.console, expected.console);
  EXPECT_EQ(run.errors, expected.errors);
  for (std::size_t i = 0; i < outputs.size(); ++i)
    EXPECT_TRUE(run.files[i] == expected.files[i]) << outputs[i] << " differs";
}

struct ExampleOutputs {
  const char* name;
  std::vector<std::string> outputs;  // the listing first
};

// The bundled examples give their expected files with every thread count.
TEST(ThreadCount, ExamplesAsExpectedForAnyThreadCount) {
  const std::vector<ExampleOutputs> examples = {
      {"single-variable", {"listing.txt"}},
      {"self-and-personality", {"listing.txt", "individual-differences.out"}},
      {"constructs", {"listing.txt", "construct-results.out"}},
      {"unequal-groups", {"listing.txt"}}};
  for (const auto& example : examples) {
    const fs::path expected = fs::path(KOLVAN_TEST_DATA) / "examples" / example.name;
    const fs::path folder = copyOfStudy(fs::path(KOLVAN_EXAMPLES) / example.name);
    ASSERT_FALSE(folder.empty());
    for (const int threads : {1, 2, 7}) {
      SCOPED_TRACE(std::string(example.name) + " with " + std::to_string(threads) + " threads");
      const RunOutputs run = runWithThreads(folder, threads, example.outputs);
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.errors, "");
      for (std::size_t i = 0; i < example.outputs.size(); ++i)
        EXPECT_TRUE(run.files[i] == readWholeFile(expected / example.outputs[i]))
            << example.outputs[i] << " differs";
    }
    fs::remove_all(folder);
  }
}

// ---------------------------------------------------------------------------
// Generated problems.

std::string formatted(const char* pattern, int value) {
  char text[32];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// Names of ten columns, eight to a card.
std::string namesCard(const char* stem, int count) {
  std::string card;
  for (int i = 1; i <= count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%6s%-4d", stem, i);
    card += name;
    if (i % 8 == 0 || i == count) card += '\n';
  }
  return card;
}

// Group sizes, 27 to a card in columns of three.
std::string groupSizeCards(const std::vector<int>& sizes) {
  std::string cards;
  for (std::size_t g = 0; g < sizes.size(); ++g) {
    cards += formatted("%2d", sizes[g]);
    cards += (g % 27 == 26 || g + 1 == sizes.size()) ? "\n" : " ";
  }
  return cards;
}

// A drop subjects card keeping everybody but `dropped` (0: nobody dropped).
std::string dropCard(int persons, int dropped) {
  std::string card(static_cast<std::size_t>(persons), '1');
  if (dropped > 0) card[static_cast<std::size_t>(dropped - 1)] = '0';
  return card + "\n";
}

// Scores of one decimal in F4.1 fields.
class Scores {
 public:
  explicit Scores(unsigned seed) : random_(seed) {}
  std::string next() {
    char field[8];
    std::snprintf(field, sizeof field, "%4.1f",
                  std::uniform_int_distribution<int>(10, 99)(random_) / 10.0);
    return field;
  }
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

 private:
  std::mt19937 random_;
};

struct GeneratedRun {
  std::string setup;
  std::string data;
  std::vector<std::string> extraFiles;  // I/O lines after the listing, in problem order
};

// Groups of different sizes with drops, self ratings, two personality
// variables on their own format, a reversed variable, new formats every
// group, the jackknife, group reports with effects, raw data and
// relationship effects.
void addSelfAndPersonalityProblem(GeneratedRun& run, Scores& scores) {
  const int groups = 30, V = 3, P = 2;
  std::vector<int> sizes;
  std::vector<int> dropped;
  int droppedTotal = 0;
  for (int g = 1; g <= groups; ++g) {
    sizes.push_back(scores.between(6, 11));
    dropped.push_back(g % 3 == 0 ? scores.between(1, sizes.back()) : 0);
    droppedTotal += dropped.back() > 0 ? 1 : 0;
  }
  Card card;
  card.groupSize = 0;
  card.dyadicCount = V;
  card.groupCount = groups;
  card.jackknife = 1;
  card.inputPattern = 2;
  card.outputOption = 3;
  card.personalitySignal = 2;
  card.personalityCount = P;
  card.selfMeasures = 1;
  card.technical = 1;
  card.formatMode = 3;
  card.actorPartnerOption = 3;
  card.interactionOption = 3;
  card.reverseOption = 1;
  card.dropOption = 1;
  card.droppedTotal = droppedTotal;
  run.setup += "SELF RATINGS, PERSONALITY AND DROPS IN GROUPS OF EVERY SIZE\n" + card.text() +
               groupSizeCards(sizes) + namesCard("RATE", V) + namesCard("TRAIT", P) + "   10010\n";
  for (int g = 0; g < groups; ++g) {
    const int n = sizes[static_cast<std::size_t>(g)];
    run.setup += "(" + std::to_string(n * V) + "F4.1)\n(2F4.1)\n" +
                 dropCard(n, dropped[static_cast<std::size_t>(g)]);
    for (int actor = 1; actor <= n; ++actor) {
      for (int k = 0; k < n * V; ++k) run.data += scores.next();
      run.data += "\n" + scores.next() + scores.next() + "\n";
    }
  }
}

// Records of one dyad each, no self ratings: the raw data show the diagonal
// the problem before left. Group reports and the individual differences file.
void addDyadProblem(GeneratedRun& run, Scores& scores) {
  const int groups = 25, n = 5, V = 2;
  Card card;
  card.groupSize = n;
  card.dyadicCount = V;
  card.groupCount = groups;
  card.outputOption = 1;
  card.actorPartnerOption = 5;
  card.interactionOption = 3;
  run.setup += "DYADS WITHOUT SELF RATINGS\n" + card.text() + namesCard("DYAD", V) + "(2F4.1)\n";
  for (int g = 0; g < groups; ++g)
    for (int actor = 1; actor <= n; ++actor)
      for (int partner = 1; partner <= n; ++partner)
        if (partner != actor) run.data += scores.next() + scores.next() + "\n";
  run.extraFiles.push_back("effects.out");
}

// Groups of four without reciprocity, with the jackknife and a personality
// variable before the scores; self measures asked for, but the first group
// has none, which turns them off for the problem.
void addNoSelfDataProblem(GeneratedRun& run, Scores& scores) {
  const int groups = 20, n = 4, V = 2;
  Card card;
  card.groupSize = n;
  card.dyadicCount = V;
  card.groupCount = groups;
  card.jackknife = 1;
  card.inputPattern = 1;
  card.outputOption = 2;
  card.personalitySignal = 1;
  card.personalityCount = 1;
  card.selfMeasures = 1;
  card.noReciprocity = 1;
  run.setup += "NO SELF DATA IN THE FIRST GROUP\n" + card.text() + namesCard("PAIR", V) +
               namesCard("TRAIT", 1) + "(" + std::to_string(1 + n * V) + "F4.1)\n";
  for (int g = 1; g <= groups; ++g)
    for (int actor = 1; actor <= n; ++actor) {
      run.data += scores.next();
      for (int partner = 1; partner <= n; ++partner)
        for (int v = 1; v <= V; ++v)
          run.data += partner == actor && g == 1 ? " 0.0" : scores.next();
      run.data += "\n";
    }
}

// Two constructs of two indicators in groups of different sizes, a new format
// every group, the construct results file instead of tables.
void addConstructProblem(GeneratedRun& run, Scores& scores) {
  const int groups = 24, V = 4;
  std::vector<int> sizes;
  for (int g = 1; g <= groups; ++g) sizes.push_back(scores.between(5, 8));
  Card card;
  card.groupSize = 0;
  card.dyadicCount = V;
  card.groupCount = groups;
  card.inputPattern = 2;
  card.outputOption = 4;
  card.formatMode = 1;
  card.constructCount = 2;
  run.setup += "CONSTRUCT RESULTS OF EVERY GROUP\n" + card.text() + groupSizeCards(sizes) +
               namesCard("ITEM", V) + " 1 1 2 2\n 1 2 1 2\n" + namesCard("CONS", 2);
  for (int g = 0; g < groups; ++g) {
    const int n = sizes[static_cast<std::size_t>(g)];
    run.setup += "(" + std::to_string(n * V) + "F4.1)\n";
    for (int actor = 1; actor <= n; ++actor) {
      for (int k = 0; k < n * V; ++k) run.data += scores.next();
      run.data += "\n";
    }
  }
  run.extraFiles.push_back("constructs.out");
}

fs::path writeRun(const GeneratedRun& run) {
  const fs::path folder = freshFolder();
  writeWholeFile(folder / "setup.txt", run.setup);
  writeWholeFile(folder / "data.txt", run.data);
  std::string io = "setup.txt\ndata.txt\nlisting.txt\n";
  for (const auto& name : run.extraFiles) io += name + "\n";
  writeWholeFile(folder / "io.txt", io);
  return folder;
}

std::vector<std::string> outputsOf(const GeneratedRun& run) {
  std::vector<std::string> outputs = {"listing.txt"};
  outputs.insert(outputs.end(), run.extraFiles.begin(), run.extraFiles.end());
  return outputs;
}

TEST(ThreadCount, ManyGroupProblemsAreTheSameForAnyThreadCount) {
  Scores scores(2024);
  GeneratedRun generated;
  addSelfAndPersonalityProblem(generated, scores);
  addDyadProblem(generated, scores);
  addNoSelfDataProblem(generated, scores);
  addConstructProblem(generated, scores);
  const fs::path folder = writeRun(generated);
  const std::vector<std::string> outputs = outputsOf(generated);

  const RunOutputs one = runWithThreads(folder, 1, outputs);
  ASSERT_EQ(one.status, 0) << one.errors;
  // The problems went the way they were meant to: all groups, the self data
  // switched off in the third problem, and a diagonal carried into the raw
  // data of the second (its first square shows a self rating of the first
  // problem's last group, never 0.000 as read).
  const std::string& listing = one.files[0];
  EXPECT_NE(listing.find("END OF PROCESSING FOR  30 GROUPS"), std::string::npos);
  EXPECT_NE(listing.find("END OF PROCESSING FOR  25 GROUPS"), std::string::npos);
  EXPECT_NE(listing.find("END OF PROCESSING FOR  20 GROUPS"), std::string::npos);
  EXPECT_NE(listing.find("END OF PROCESSING FOR  24 GROUPS"), std::string::npos);
  EXPECT_NE(listing.find("SELF DATA OPTION IS REVERSED"), std::string::npos);
  const std::size_t dyads = listing.find("DYADS WITHOUT SELF RATINGS");
  const std::size_t raw = listing.find("RAW DATA", dyads);
  ASSERT_NE(raw, std::string::npos);
  const std::size_t firstActor = listing.find("\n    1  1", raw);
  ASSERT_NE(firstActor, std::string::npos);
  EXPECT_NE(listing.substr(firstActor + 9, 8), "   0.000");
  EXPECT_NE(one.files[1].size(), 0u);
  EXPECT_NE(one.files[2].size(), 0u);

  for (const int threads : {2, 7}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    expectSameRun(runWithThreads(folder, threads, outputs), one, outputs);
  }
  fs::remove_all(folder);
}

// ---------------------------------------------------------------------------
// Fatal errors in the seventh of twelve groups.

struct StoppedRun {
  const char* name;
  std::string setup;
  std::string data;
  const char* message;  // in the listing, before the fatal lines
};

// Twelve groups of seven persons with one dropped each, a new format every
// group, group reports with the raw data.
StoppedRun twelveGroups(const char* name, const char* message, int droppedTotal = 12) {
  Scores scores(7);
  Card card;
  card.groupSize = 7;
  card.dyadicCount = 2;
  card.groupCount = 12;
  card.inputPattern = 2;
  card.outputOption = 1;
  card.formatMode = 1;
  card.interactionOption = 1;
  card.dropOption = 1;
  card.droppedTotal = droppedTotal;
  StoppedRun run{name, "TWELVE GROUPS\n" + card.text() + namesCard("DYAD", 2), "", message};
  for (int g = 1; g <= 12; ++g) {
    run.setup += "(14F4.1)\n" + dropCard(7, 1 + g % 7);
    for (int actor = 1; actor <= 7; ++actor) {
      for (int k = 0; k < 14; ++k) run.data += scores.next();
      run.data += "\n";
    }
  }
  return run;
}

// The setup cards of group 7: its format card and its drop subjects card.
std::size_t groupSevenCards(const std::string& setup) {
  std::size_t at = 0;
  for (int g = 1; g <= 7; ++g) at = setup.find("(14F4.1)", at + 1);
  return at;
}

std::vector<StoppedRun> stoppedRuns() {
  std::vector<StoppedRun> runs;
  {
    StoppedRun run = twelveGroups("DataEndsInGroupSeven", "PREMATURE END OF DATA IN GROUP   7");
    run.data.resize(run.data.size() / 12 * 6 + 3 * (14 * 4 + 1));
    runs.push_back(run);
  }
  {
    StoppedRun run =
        twelveGroups("InvalidFieldInGroupSeven", "INVALID INPUT IN DATA FILE LINE    45");
    const std::size_t line44 = run.data.size() / 12 * 6 + 2 * (14 * 4 + 1);
    run.data.replace(line44 + 8, 4, "  x ");
    runs.push_back(run);
  }
  {
    StoppedRun run = twelveGroups("TooFewKeptInGroupSeven", "GROUP SIZE MUST BE AT LEAST FOUR");
    const std::size_t cards = groupSevenCards(run.setup);
    run.setup.replace(run.setup.find('\n', cards) + 1, 7, "1100000");
    runs.push_back(run);
  }
  {
    StoppedRun run = twelveGroups("InvalidFormatOfGroupSeven", "INVALID INPUT IN SETUP FILE LINE");
    run.setup.replace(groupSevenCards(run.setup), 8, "(14F4.1 ");
    runs.push_back(run);
  }
  {
    StoppedRun run =
        twelveGroups("SetupEndsAtGroupSeven", "PREMATURE END OF DATA, EXPECTING FORMAT CARD");
    run.setup.resize(groupSevenCards(run.setup));
    runs.push_back(run);
  }
  runs.push_back(
      twelveGroups("DroppedTotalDiffers", "DOES NOT EQUAL THE NUMBER ON THE PROBLEM CARD", 13));
  return runs;
}

TEST(ThreadCount, FatalErrorInAMiddleGroupGivesTheSameListing) {
  for (const StoppedRun& stopped : stoppedRuns()) {
    SCOPED_TRACE(stopped.name);
    const fs::path folder = freshFolder();
    writeWholeFile(folder / "setup.txt", stopped.setup);
    writeWholeFile(folder / "data.txt", stopped.data);
    writeWholeFile(folder / "io.txt", "setup.txt\ndata.txt\nlisting.txt\n");
    const std::vector<std::string> outputs = {"listing.txt"};
    const RunOutputs one = runWithThreads(folder, 1, outputs);
    EXPECT_EQ(one.status, 1);
    const std::string& listing = one.files[0];
    // Stopped in the seventh group (after the twelfth for the total), after
    // the reports of the groups before it and with the lines of its own.
    const bool afterLast = std::string(stopped.name) == "DroppedTotalDiffers";
    EXPECT_NE(listing.find(afterLast ? "RESULTS FOR GROUP  12" : "RESULTS FOR GROUP   6"),
              std::string::npos);
    if (!afterLast) {
      EXPECT_NE(listing.find("GROUP BEING PROCESSED:   7"), std::string::npos);
      EXPECT_EQ(listing.find("RESULTS FOR GROUP   7"), std::string::npos);
    }
    const std::size_t message = listing.find(stopped.message);
    EXPECT_NE(message, std::string::npos);
    EXPECT_NE(listing.find("PROCESSING DISCONTINUED", message), std::string::npos);

    expectSameRun(runWithThreads(folder, 4, outputs), one, outputs);
    fs::remove_all(folder);
  }
}

}  // namespace
}  // namespace kolvan::testing
