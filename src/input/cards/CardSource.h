#pragma once
// The problems of a card run: the setup file's title, problem, size, names,
// construct and reverse cards of each problem, the format and drop subjects
// cards of each group, and the group's records in the data file, read through
// its format as a user punched them.
#include <functional>
#include <string>
#include <vector>

#include "input/ProblemSource.h"
#include "input/TextInput.h"
#include "input/cards/FormatCards.h"

namespace kolvan {

class CardSource : public ProblemSource, private GroupSource {
 public:
  // setup and data must outlive the source; nextFileName gives the next name
  // of the I/O instructions file; inputFiles names the run's inputs.
  CardSource(TextInput& setup, TextInput& data, std::function<std::string()> nextFileName,
             std::function<std::vector<std::string>()> inputFiles);

  bool nextProblem() override;
  void readSetup(Printer& listing,
                 const std::function<void(const NamedResultFile&)>& resultFileNamed,
                 ProblemSetup& setup) override;
  GroupSource& groups(const ScoreDiagonal& inherited) override;
  bool dataRemain() override;
  std::vector<std::string> inputFiles() const override { return inputFiles_(); }

 private:
  GroupHeader readGroupHeader(Printer& listing) override;
  void readGroupData(const GroupSizeFactors& factors, SourcedGroup& group) override;

  TextInput& setup_;
  TextInput& data_;
  std::function<std::string()> nextFileName_;
  std::function<std::vector<std::string>()> inputFiles_;
  std::string title_;
  const ProblemSetup* problem_ = nullptr;  // the setup read last
  GroupHeaderState header_;
  CardFormats formats_;
  GroupHeader lastHeader_;
  ScoreDiagonal inherited_;
};

// The line on which the record holding a score starts, for a group whose
// records stand on lines first..last: every record of a group is read through
// the same format(s) and so takes the same number of lines. Records are one
// per dyad (dyad pattern) or one per actor; actor and partner are numbered as
// analysed (partner 0: the actor's record).
long recordLine(const ProblemOptions& options, const GroupHeaderState& header, long first,
                long last, int actor, int partner);

}  // namespace kolvan
