#pragma once
// The problem card's nineteen fields and the values derived from them.
#include "numeric/Arrays.h"

namespace kolvan {

struct RunOptions {
  int groupSize = 0;
  int dyadicCount = 0;
  int groupCount = 0;
  int jackknife = 0;
  int inputPattern = 0;
  int outputOption = 0;
  int personalitySignal = 0;
  int personalityCount = 0;
  int selfMeasures = 0;
  int technical = 0;
  int formatMode = 0;
  int extraFormatCards = 0;
  int constructCount = 0;
  int actorPartnerOption = 0;
  int interactionOption = 0;
  int noReciprocity = 0;
  int reverseOption = 0;
  int dropOption = 0;
  int droppedTotal = 0;

  // derived
  float groupCountReal = 0.0f;
  int equalSizes = 1;
  int subjectTotal = 0;
  float subjectTotalReal = 0.0f;
};

// The tables read with the setup cards of one problem.
struct SetupTables {
  std::string title;  // 80 characters
  Vec<int, 999> groupSizes{};
  Labels dyadicNames;
  Labels personalityNames;
  Labels constructNames;
  IntVector20 constructOf{};
  IntVector20 indicatorNumber{};
  IntVector20 indicatorCount{};
  IntMatrix20 indicatorPairs{};
  IntMatrix20 errorPairs{};
  float hasCorrelatedErrors = 0.0f;
  float reverseLimit = 0.0f;
  IntVector20 reverseFlags{};
  Vec<int, kMaxPersons> keepFlags{};
  int groupsProcessed = 0;
};

}  // namespace kolvan
