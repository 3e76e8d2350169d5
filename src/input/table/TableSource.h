#pragma once
// A checked table as the source of one problem: the setup its cards would
// hold and every group's scores, means, personality values, identifiers and
// missing cells, handed to the analysis as decoded values, with no text in
// between. The listing shows the same echo of the setup and of each group's
// header as a run of the saved cards, and the scores are the very floats the
// format of those cards reads from their text (TableCards.h).
#include <string>
#include <vector>

#include "input/ProblemSource.h"
#include "input/table/IdentifierNames.h"
#include "input/table/TableCards.h"
#include "input/table/TableStudy.h"

namespace kolvan::table {

class TableSource : public ProblemSource,
                    private SetupValues,
                    private GroupHeaderValues,
                    private GroupSource {
 public:
  // study and cards must outlive the source; inputFiles names the run's inputs;
  // names name the groups and persons in the result record.
  TableSource(const TableStudy& study, const TableCards& cards,
              std::vector<std::string> inputFiles, IdentifierNames names = {});

  bool nextProblem() override;
  void readSetup(Printer& listing,
                 const std::function<void(const NamedResultFile&)>& resultFileNamed,
                 ProblemSetup& setup) override;
  GroupSource& groups(const ScoreDiagonal& inherited) override;
  bool dataRemain() override { return false; }
  std::vector<std::string> inputFiles() const override { return inputFiles_; }

 private:
  // The setup, as the cards give it.
  ProblemCard problemCard() override { return cards_.problemCard; }
  std::string resultFileName(ResultFileKind kind) override;
  void groupSizes(int groupCount, SetupTables& tables) override;
  std::vector<std::string> dyadicNames(int count) override;
  std::vector<std::string> personalityNames(int count) override;
  void constructCards(int dyadicCount, int constructCount, SetupTables& tables) override;
  void reverseCard(int dyadicCount, SetupTables& tables) override;

  // Each group's header.
  void dataFormat(Printer& listing, int groupNumber) override;
  void personalityFormat(Printer& listing, int groupNumber) override;
  void dropFlags(int groupNumber, int rawSize, KeepFlags& keepFlags) override;

  // Each group.
  GroupHeader readGroupHeader(Printer& listing) override;
  void readGroupData(const GroupSizeFactors& factors, SourcedGroup& group) override;

  const TableStudy& study_;
  const TableCards& cards_;
  std::vector<std::string> inputFiles_;
  IdentifierNames names_;
  bool problemTaken_ = false;
  const ProblemSetup* problem_ = nullptr;
  GroupHeaderState header_;
  GroupHeader lastHeader_;
};

}  // namespace kolvan::table
