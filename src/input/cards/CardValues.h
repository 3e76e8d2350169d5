#pragma once
// The values of a problem's setup and of each group's header as the setup
// cards hold them: each card read through its layout where it stands, the run
// stopped with the card's own message when the setup file ends before it.
#include <functional>
#include <string>
#include <vector>

#include "input/GroupHeader.h"
#include "input/ProblemSetup.h"
#include "input/TextInput.h"
#include "input/cards/FormatCards.h"

namespace kolvan {

class SetupCardValues : public SetupValues {
 public:
  // nextFileName: the next name of the I/O instructions file, for a result
  // file the problem card asks for.
  SetupCardValues(TextInput& setup, std::function<std::string()> nextFileName)
      : setup_(setup), nextFileName_(std::move(nextFileName)) {}

  ProblemCard problemCard() override;
  std::string resultFileName(ResultFileKind kind) override;
  void groupSizes(int groupCount, SetupTables& tables) override;
  std::vector<std::string> dyadicNames(int count) override;
  std::vector<std::string> personalityNames(int count) override;
  void constructCards(int dyadicCount, int constructCount, SetupTables& tables) override;
  void reverseCard(int dyadicCount, SetupTables& tables) override;

 private:
  TextInput& setup_;
  std::function<std::string()> nextFileName_;
};

// The format cards (1 + extraFormatCards each) and the drop subjects card of
// a group, read into `formats` and the keep flags.
class GroupHeaderCards : public GroupHeaderValues {
 public:
  GroupHeaderCards(TextInput& setup, int extraFormatCards, CardFormats& formats)
      : setup_(setup), extraFormatCards_(extraFormatCards), formats_(formats) {}

  void dataFormat(Printer& listing, int groupNumber) override;
  void personalityFormat(Printer& listing, int groupNumber) override;
  // The card holds a flag for each of the 45 places of a classic group; a
  // larger group continues on the next card after 79 flags.
  void dropFlags(int groupNumber, int rawSize, KeepFlags& keepFlags) override;

 private:
  TextInput& setup_;
  int extraFormatCards_;
  CardFormats& formats_;
};

}  // namespace kolvan
