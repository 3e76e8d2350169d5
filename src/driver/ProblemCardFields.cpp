/*
 * Explains a problem card field by field in plain words, giving for each its columns, name, value
 * and meaning. A bad value does not end the work: its text says what is allowed and that a run
 * stops, and the remaining fields are still described. Each helper handles one field and takes the
 * whole card only where the meaning depends on other fields. The wording mirrors the rules by
 * which a run checks and decodes the card, so a change to those rules must be repeated here.
 */
#include "driver/ProblemCardFields.h"

#include "model/FatalError.h"
#include "model/GroupSizeRules.h"
#include "numeric/FixedArrays.h"

namespace kolvan {

namespace {

// Appended to the text of a value that a run refuses. Two character pointers cannot be added, so
// the text before it is made a std::string first.
const char* const kStops = ": a run stops";

// Only a count of 1 takes the singular: 1 gives "1 group", 4 gives "4 groups".
std::string plural(int count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A common size is held to the run's group-size rules, in the run's words.
std::string groupSize(const ProblemCard& card) {
  if (card.groupSize < 1) return "the groups differ in size: a group size card follows";
  const std::string size = "every group has " + std::to_string(card.groupSize) + " persons";
  try {
    // Called for its exception alone: a broken rule throws, and its message becomes part of the
    // description instead of ending it. The reciprocity and jackknife digits take part because the
    // allowed size depends on them.
    checkGroupSize(card.groupSize, card.noReciprocity, card.jackknife);
  } catch (const FatalError& rule) {
    return size + ", but " + rule.what() + kStops;
  }
  return size + ", dropped persons included";
}

// The limit of 20 is written out in the text, while the test uses kMaxVariables, so the two must
// be changed together.
std::string dyadicCount(const ProblemCard& card) {
  if (card.dyadicCount < 1 || card.dyadicCount > kMaxVariables)
    return std::string("must be 1 to 20") + kStops;
  return plural(card.dyadicCount, "dyadic variable", "dyadic variables");
}

// As above, the 200 in the text must follow kMaxGroups. One group gets its own wording because the
// pooled results then add nothing new.
std::string groupCount(const ProblemCard& card) {
  if (card.groupCount < 1 || card.groupCount > kMaxGroups)
    return std::string("must be 1 to 200") + kStops;
  if (card.groupCount == 1) return "1 group: the pooled results are the group's";
  return plural(card.groupCount, "group", "groups");
}

// Here and in the similar helpers below, the default case covers digits that can be punched in the
// column but that a run refuses.
std::string jackknife(int value) {
  switch (value) {
    case 0: return "no jackknife: t tests across groups";
    case 1: return "jackknife tests within every group, and in the pooled tables";
    default: return std::string("must be 0 or 1") + kStops;
  }
}

// The three patterns differ in what a record holds and what changes fastest along it. With 2
// variables and 3 partners, pattern 1 gives both variables for partner 1, then for 2, then for 3;
// pattern 2 gives variable 1 for the three partners, then variable 2.
std::string inputPattern(int value) {
  switch (value) {
    case 0: return "dyad: one record per ordered pair of persons, all variables";
    case 1:
      return "variables fastest moving: one record per actor, all variables of partner 1, "
             "then of partner 2, ...";
    case 2:
      return "persons fastest moving: one record per actor, variable 1 for partners 1 to n, "
             "then variable 2, ...";
    default: return std::string("must be 0, 1 or 2") + kStops;
  }
}

// Only options 1 and 3 reach the end of the function, as the others return from the switch. An
// unknown digit is a warning and not a stop, since a run goes on with option 0.
std::string outputOption(const ProblemCard& card) {
  std::string meaning;
  switch (card.outputOption) {
    case 0: return "pooled results only, one variable at a time";
    case 1:
      meaning = "the results of every group and the pooled ones, one variable at a time";
      break;
    case 2: return "pooled results only, multivariate";
    case 3: meaning = "the results of every group and the pooled ones, multivariate"; break;
    case 4: return "no tables: the construct results file is written instead";
    default: return "not an option: a run warns (INVALID OUTPUT OPTION; DEFAULT USED) and uses 0";
  }
  // Repeats the fallback that a run makes for a single group: option 3 with one group is described
  // as multivariate group results, followed by "with one group it acts as 2".
  if (card.groupCount == 1)
    meaning +=
        card.outputOption == 1 ? "; with one group it acts as 0" : "; with one group it acts as 2";
  return meaning;
}

std::string personalitySignal(int value) {
  switch (value) {
    case 0: return "no personality variables";
    case 1: return "personality values come before the dyadic values of an actor's record";
    case 2: return "personality values come after the dyadic values of an actor's record";
    default: return std::string("must be 0, 1 or 2") + kStops;
  }
}

std::string personalityCount(const ProblemCard& card) {
  if (card.personalityCount == 0) return "none";
  // Tested before the limit, as in a run: 25 variables without a signal are ignored, while 25 with
  // a signal are too many.
  if (card.personalitySignal == 0)
    return "ignored without a personality signal in column 11 (a run warns)";
  if (card.personalityCount > kMaxVariables) return std::string("must be at most 20") + kStops;
  return plural(card.personalityCount, "personality variable", "personality variables");
}

std::string selfMeasures(int value) {
  switch (value) {
    case 0: return "no self ratings: the actor's own position in a record is not used";
    case 1: return "self ratings: the actor's own position in a record holds them";
    default: return std::string("must be 0 or 1") + kStops;
  }
}

// The values 1 to 7 mean the same; a run only asks whether the digit is zero.
std::string technical(int value) {
  if (value == 0) return "no technical output";
  if (value >= 1 && value <= 7)
    return "technical output: covariance matrices and the self regression as well";
  return std::string("must be 0 to 7") + kStops;
}

// The values 2 and 3 add a personality format card to what 0 and 1 ask for.
std::string formatMode(int value) {
  switch (value) {
    case 0: return "one data format card for all groups";
    case 1: return "a new data format card for every group";
    case 2: return "one data format and one personality format card for all groups";
    case 3: return "a new data format and personality format card for every group";
    default: return std::string("must be 0 to 3") + kStops;
  }
}

// The count applies to each format card: with 2, every format takes up three cards in all.
std::string extraFormatCards(int value) {
  if (value == 0) return "every format is one card";
  if (value >= 1 && value <= 3)
    return plural(value, "continuation card", "continuation cards") + " after every format card";
  return std::string("must be 0 to 3") + kStops;
}

std::string constructCount(const ProblemCard& card) {
  if (card.constructCount == 0) return "no constructs";
  // The upper bound is the card's own number of dyadic variables, not a fixed limit: 4 constructs
  // with 3 dyadic variables are refused.
  if (card.constructCount < 0 || card.constructCount > card.dyadicCount)
    return std::string("more than the dyadic variables") + kStops;
  return plural(card.constructCount, "construct", "constructs") +
         ": three construct cards follow the names";
}

// No digit is refused here: 5 to 9 all send the effects to the file, so the default describes a
// valid choice.
std::string actorPartnerOption(int value) {
  switch (value) {
    case 0: return "no actor and partner results listed";
    case 1: return "marginal means listed";
    case 2: return "effect estimates listed";
    case 3: return "marginal means and effect estimates listed";
    case 4: return "effect estimates with the group mean added listed";
    default: return "marginal means listed, effects written to the individual differences file";
  }
}

// As with the actor and partner digit, there is no refusal; 3 to 9 all list both.
std::string interactionOption(int value) {
  switch (value) {
    case 0: return "no relationship results listed";
    case 1: return "the raw scores of every group listed";
    case 2: return "the relationship effects listed";
    default: return "the raw scores and the relationship effects listed";
  }
}

// The digit is a negation: 1 turns the assumption of reciprocity off.
std::string noReciprocity(int value) {
  switch (value) {
    case 0: return "dyadic reciprocity assumed";
    case 1: return "dyadic reciprocity not assumed: no relationship covariance";
    default: return std::string("must be 0 or 1") + kStops;
  }
}

// Only 1 has an effect. Other digits above 0 are accepted by a run but bring no card, and the text
// says so in case one was meant.
std::string reverseOption(int value) {
  if (value == 1) return "a reverse variable card follows";
  if (value == 0) return "no reverse variable card";
  return "no reverse variable card (only 1 asks for one)";
}

// The digit tells how many drop cards follow; how many persons are dropped is a separate field,
// described below.
std::string dropOption(int value) {
  switch (value) {
    case 0: return "nobody dropped";
    case 1: return "a drop subjects card for every group";
    case 2: return "one drop subjects card for all groups";
    default: return std::string("must be 0, 1 or 2") + kStops;
  }
}

// The two contradictions come first: option 2 with total 0 must be above 0, and option 0 with
// total 5 must be 0. After them, option 0 implies a total of 0. An option above 2 is reported
// under its own field, not here.
std::string droppedTotal(const ProblemCard& card) {
  if (card.dropOption != 0 && card.droppedTotal <= 0)
    return std::string("must be above 0 with a drop option") + kStops;
  if (card.dropOption == 0 && card.droppedTotal != 0)
    return std::string("must be 0 without a drop option") + kStops;
  if (card.dropOption == 0) return "nobody dropped";
  return plural(card.droppedTotal, "person", "persons") + " dropped over all groups";
}

}  // namespace

std::vector<ProblemCardField> problemCardFields(const ProblemCard& card) {
  const ProblemCard& c = card;
  // One row per field in card order: first column, last column, name, value, meaning. The columns
  // follow from the widths of the layout that reads the card: 2, 2 and 3 give 1-2, 3-4 and 5-7,
  // and the last field ends at 27. A changed width there shifts the rows after it here.
  return {
      {1, 2, "group size", c.groupSize, groupSize(c)},
      {3, 4, "dyadic variables", c.dyadicCount, dyadicCount(c)},
      {5, 7, "groups", c.groupCount, groupCount(c)},
      {8, 8, "jackknife", c.jackknife, jackknife(c.jackknife)},
      {9, 9, "input pattern", c.inputPattern, inputPattern(c.inputPattern)},
      {10, 10, "output option", c.outputOption, outputOption(c)},
      {11, 11, "personality signal", c.personalitySignal, personalitySignal(c.personalitySignal)},
      {12, 13, "personality variables", c.personalityCount, personalityCount(c)},
      {14, 14, "self measures", c.selfMeasures, selfMeasures(c.selfMeasures)},
      {15, 15, "technical output", c.technical, technical(c.technical)},
      {16, 16, "format option", c.formatMode, formatMode(c.formatMode)},
      {17, 17, "additional format cards", c.extraFormatCards, extraFormatCards(c.extraFormatCards)},
      {18, 19, "constructs", c.constructCount, constructCount(c)},
      {20, 20, "actor and partner effects", c.actorPartnerOption,
       actorPartnerOption(c.actorPartnerOption)},
      {21, 21, "interaction terms", c.interactionOption, interactionOption(c.interactionOption)},
      {22, 22, "no reciprocity", c.noReciprocity, noReciprocity(c.noReciprocity)},
      {23, 23, "reverse option", c.reverseOption, reverseOption(c.reverseOption)},
      {24, 24, "drop option", c.dropOption, dropOption(c.dropOption)},
      {25, 27, "total number dropped", c.droppedTotal, droppedTotal(c)},
  };
}

}  // namespace kolvan
