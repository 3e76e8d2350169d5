/*
 * Explains each field of a problem card in words, including what a run would do with a bad value,
 * without stopping itself. problemCardFields calls one function per field, collects the texts in
 * card order and joins each to its columns, name and raw number from kProblemCardColumns.
 * Functions that take the whole card do so because their meaning depends on another field as well.
 * The wording follows the checks and decoding of checkProblemCard and the setup steps after it, so
 * a change to those rules has to be repeated here.
 */
#include "input/ProblemCard.h"

#include "model/FatalError.h"
#include "model/GroupSizeRules.h"
#include "model/Limits.h"

namespace kolvan {

namespace {

// Ends the text of a value that stops the run. It is a plain pointer, so a literal in front of it
// must be wrapped in std::string before + can join them.
const char* const kStops = ": a run stops";

// Only a count of 1 takes the singular form; 0 and negative counts take the plural.
std::string plural(int count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A common size is held to the run's group-size rules, in the run's words.
std::string groupSize(const ProblemCard& card) {
  // Tested before the rules are consulted, since there is no common size to hold to them.
  if (card.groupSize < 1) return "the groups differ in size: a group size card follows";
  const std::string size = "every group has " + std::to_string(card.groupSize) + " persons";
  // The rules exist only as a check that throws, so the exception is caught and its text becomes
  // part of the sentence. Reciprocity and jackknife are passed too, so changing either field can
  // change what is said about the size.
  try {
    checkGroupSize(card.groupSize, card.noReciprocity, card.jackknife);
  } catch (const FatalError& rule) {
    return size + ", but " + rule.what() + kStops;
  }
  return size + ", dropped persons included";
}

std::string dyadicCount(const ProblemCard& card) {
  if (card.dyadicCount < 1 || card.dyadicCount > kCardLimits.mostVariables)
    return "must be 1 to " + std::to_string(kCardLimits.mostVariables) + kStops;
  return plural(card.dyadicCount, "dyadic variable", "dyadic variables");
}

std::string groupCount(const ProblemCard& card) {
  if (card.groupCount < 1 || card.groupCount > kCardLimits.mostGroups)
    return "must be 1 to " + std::to_string(kCardLimits.mostGroups) + kStops;
  // The singular is handled here because one group also changes the meaning: its results and the
  // pooled ones coincide.
  if (card.groupCount == 1) return "1 group: the pooled results are the group's";
  return plural(card.groupCount, "group", "groups");
}

std::string jackknife(int value) {
  switch (value) {
    case 0: return "no jackknife: t tests across groups";
    case 1: return "jackknife tests within every group, and in the pooled tables";
    default: return std::string("must be 0 or 1") + kStops;
  }
}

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

// Options 1 and 3 leave the switch by break to reach the note on single groups; the others return
// at once, as the number of groups does not change them.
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
    // The one out-of-range text here that does not end in a stop, because checkProblemCard prints
    // a warning and carries on with 0.
    default: return "not an option: a run warns (INVALID OUTPUT OPTION; DEFAULT USED) and uses 0";
  }
  // Only options 1 and 3 arrive here, so testing for 1 is enough: with one group, 1 acts as 0 and
  // 3 acts as 2, as in checkProblemCard.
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
  // Must precede the limit test. The run clears the count when there is no signal, so even a count
  // above the limit is ignored and does not stop it.
  if (card.personalitySignal == 0)
    return "ignored without a personality signal in column 11 (a run warns)";
  if (card.personalityCount > kCardLimits.mostVariables)
    return "must be at most " + std::to_string(kCardLimits.mostVariables) + kStops;
  return plural(card.personalityCount, "personality variable", "personality variables");
}

std::string selfMeasures(int value) {
  switch (value) {
    case 0: return "no self ratings: the actor's own position in a record is not used";
    case 1: return "self ratings: the actor's own position in a record holds them";
    default: return std::string("must be 0 or 1") + kStops;
  }
}

// The values 1 to 7 share one text because decode only asks whether the number differs from 0.
std::string technical(int value) {
  if (value == 0) return "no technical output";
  if (value >= 1 && value <= 7)
    return "technical output: covariance matrices and the self regression as well";
  return std::string("must be 0 to 7") + kStops;
}

std::string formatMode(int value) {
  switch (value) {
    case 0: return "one data format card for all groups";
    case 1: return "a new data format card for every group";
    case 2: return "one data format and one personality format card for all groups";
    case 3: return "a new data format and personality format card for every group";
    default: return std::string("must be 0 to 3") + kStops;
  }
}

std::string extraFormatCards(int value) {
  if (value == 0) return "every format is one card";
  // A value of 1 reads "1 continuation card after every format card", and 2 reads "2 continuation
  // cards after every format card".
  if (value >= 1 && value <= 3)
    return plural(value, "continuation card", "continuation cards") + " after every format card";
  return std::string("must be 0 to 3") + kStops;
}

// Compared with the card's own number of dyadic variables: with 5 variables, 5 constructs are
// accepted and 6 are not. In a run this stop comes from takeConstructs, after the names have been
// read, and not from checkProblemCard.
std::string constructCount(const ProblemCard& card) {
  if (card.constructCount == 0) return "no constructs";
  if (card.constructCount < 0 || card.constructCount > card.dyadicCount)
    return std::string("more than the dyadic variables") + kStops;
  return plural(card.constructCount, "construct", "constructs") +
         ": three construct cards follow the names";
}

// The default is not an error, unlike in most functions here: the run has no range check for this
// option, and effectListing also gathers the remaining values in its default.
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

// Here too the remaining values share the last meaning, as in relationshipListing, so 3 and 7 read
// alike.
std::string interactionOption(int value) {
  switch (value) {
    case 0: return "no relationship results listed";
    case 1: return "the raw scores of every group listed";
    case 2: return "the relationship effects listed";
    default: return "the raw scores and the relationship effects listed";
  }
}

std::string noReciprocity(int value) {
  switch (value) {
    case 0: return "dyadic reciprocity assumed";
    case 1: return "dyadic reciprocity not assumed: no relationship covariance";
    default: return std::string("must be 0 or 1") + kStops;
  }
}

// Values other than 0 and 1 do not stop a run. decode sets reverseCard only for 1, so a 2 has the
// effect of 0 and the text says so.
std::string reverseOption(int value) {
  if (value == 1) return "a reverse variable card follows";
  if (value == 0) return "no reverse variable card";
  return "no reverse variable card (only 1 asks for one)";
}

std::string dropOption(int value) {
  switch (value) {
    case 0: return "nobody dropped";
    case 1: return "a drop subjects card for every group";
    case 2: return "one drop subjects card for all groups";
    default: return std::string("must be 0, 1 or 2") + kStops;
  }
}

// Follows the two drop checks of checkProblemCard. Once both have passed, option 0 implies a total
// of 0 and any other option a positive total: option 1 with a total of 3 reads "3 persons dropped
// over all groups".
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
  // In card order, as kProblemCardColumns lists the fields.
  const std::string meanings[] = {
      groupSize(c),
      dyadicCount(c),
      groupCount(c),
      jackknife(c.jackknife),
      inputPattern(c.inputPattern),
      outputOption(c),
      personalitySignal(c.personalitySignal),
      personalityCount(c),
      selfMeasures(c.selfMeasures),
      technical(c.technical),
      formatMode(c.formatMode),
      extraFormatCards(c.extraFormatCards),
      constructCount(c),
      actorPartnerOption(c.actorPartnerOption),
      interactionOption(c.interactionOption),
      noReciprocity(c.noReciprocity),
      reverseOption(c.reverseOption),
      dropOption(c.dropOption),
      droppedTotal(c),
  };
  // Catches a field added to only one of the two lists. It compares the counts alone, so the order
  // must be kept in step by hand, or a text would be shown beside the wrong field.
  static_assert(std::size(meanings) == kProblemCardColumns.size());
  std::vector<ProblemCardField> fields;
  for (std::size_t i = 0; i < kProblemCardColumns.size(); ++i) {
    const ProblemCardColumns& field = kProblemCardColumns[i];
    // field.value is a pointer to a member of ProblemCard, so card.*field.value reads the raw
    // number the text in meanings[i] explains.
    fields.push_back(
        {field.firstColumn, field.lastColumn(), field.name, card.*field.value, meanings[i]});
  }
  return fields;
}

}  // namespace kolvan
