#pragma once
// Scores outside the range given with --range LOW:HIGH: the words of the
// warning, and the observer that writes one line on standard error for each
// such score of a run, leaving the listing as it is.
#include <ostream>
#include <string>
#include <string_view>

#include "driver/CommandLine.h"
#include "input/InputObserver.h"
#include "layout/PlainText.h"  // shortestText

namespace kolvan {

// "1:7"
std::string rangeText(const ScoreRange& range);

// Who gave the score to whom: "group 1, actor 2, partner 3, LIKING", or
// "group 1, self rating of person 2, LIKING"; without a name, "variable 1".
std::string scoreWhereabouts(const ScoreSource& score, std::string_view variableName = {});

// Whether the score counts in the analysis and lies outside the range: the
// diagonal without self measures holds no score and is never judged.
bool isOutOfRange(const ScoreSource& score, const ScoreRange& range);

// "data.txt:3:5: score 9 is outside --range 1:7 (group 1, actor 2, partner 3, variable 1)"
std::string outOfRangeWarning(const TextInput& data, const ScoreSource& score,
                              const ScoreRange& range, std::string_view variableName = {});

class ScoreRangeWarnings : public InputObserver {
 public:
  ScoreRangeWarnings(const ScoreRange& range, std::ostream& errors)
      : range_(range), errors_(errors) {}
  void scoreStored(const TextInput& data, const ScoreSource& score) override;
  int count() const { return count_; }

 private:
  ScoreRange range_;
  std::ostream& errors_;
  int count_ = 0;
};

}  // namespace kolvan
