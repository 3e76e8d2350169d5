#pragma once
// The setup of one problem after its title: the problem card with its echo and
// checks, the group sizes, the names, the constructs and the reversed
// variables. The values come from a source (the setup cards, or a decoded
// table); the order in which they are taken, echoed and checked is the cards'
// order for every source, so that a table run lists its setup as its cards
// would.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "input/ProblemCard.h"
#include "layout/Printer.h"
#include "model/Limits.h"
#include "model/ProblemOptions.h"
#include "model/SetupTables.h"

namespace kolvan {

struct ProblemSetup {
  ProblemOptions options;
  SetupTables tables;
  std::optional<ProblemCard> card;           // as punched (or built), once it has been taken
  std::vector<NamedResultFile> resultFiles;  // as the problem card names them
};

// Where the values of a problem's setup come from, card by card. Each is asked
// for where its card stands; the card reader stops the run at a premature end.
class SetupValues {
 public:
  virtual ~SetupValues() = default;
  virtual ProblemCard problemCard() = 0;
  // The name of a result file the problem card asks for.
  virtual std::string resultFileName(ResultFileKind kind) = 0;
  // One size per group (sizes before drops) into tables.groupSizes(1..groupCount).
  virtual void groupSizes(int groupCount, SetupTables& tables) = 0;
  // `count` labels of 10 characters (a count of 0 or less still takes a card).
  virtual std::vector<std::string> dyadicNames(int count) = 0;
  virtual std::vector<std::string> personalityNames(int count) = 0;
  // The construct of each dyadic variable, its indicator number (1..dyadicCount
  // each) and the constructs' names (1..constructCount, at most 20 kept).
  virtual void constructCards(int dyadicCount, int constructCount, SetupTables& tables) = 0;
  // The sum of the scale's limits and one flag per dyadic variable.
  virtual void reverseCard(int dyadicCount, SetupTables& tables) = 0;
};

// Where the setup is echoed, what becomes of the result files it names, and
// the sizes the route allows.
struct SetupEcho {
  Printer& listing;
  // Told of every result file as the echo names it (a run opens it, a check
  // notes it); may throw.
  std::function<void(const NamedResultFile&)> resultFileNamed;
  InputLimits limits = kCardLimits;
};

// Takes, echoes and checks the setup of the problem with the given title,
// filling `setup` step by step, so that what was taken before a fatal error
// stays there to be looked at.
void readProblemSetupInto(SetupValues& values, const SetupEcho& echo, const std::string& title,
                          ProblemSetup& setup);

// The title as the listing and the tables hold it: a card of 80 columns.
std::string titleCard(std::string_view title);

}  // namespace kolvan
