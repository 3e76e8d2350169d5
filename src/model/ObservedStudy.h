#pragma once
// The ratings of a table's groups as observed: every person as read and every value the table
// holds, before any drop or imputation. The likelihood estimates take them as they stand.
#include <optional>
#include <string>
#include <vector>

namespace kolvan {

struct ObservedRating {
  int actor = 0;                              // 0-based, into the group's persons
  int partner = 0;                            // 0-based, not the actor
  std::vector<std::optional<double>> values;  // per dyadic variable, reversed where asked
};

struct ObservedGroup {
  int number = 0;                         // the group's number in the analysis, from 1
  std::string identifier;                 // as the table names it
  std::string shownIdentifier;            // every byte printable, for the listing
  std::vector<std::string> persons;       // identifiers, in data order
  std::vector<std::string> shownPersons;  // the same, printable
  std::vector<ObservedRating> ratings;    // each ordered pair at most once
  // Per person (in data order): with self ratings, each dyadic variable's self rating (reversed
  // where asked); with personality variables, each one's value. Empty where the person lacks it.
  std::vector<std::vector<std::optional<double>>> selfRatings;
  std::vector<std::vector<std::optional<double>>> personality;
};

struct ObservedStudy {
  std::string tableFile;
  std::vector<std::string> variables;             // names of the dyadic variables, in their order
  bool selfRatings = false;                       // the groups hold self ratings
  std::vector<std::string> personalityVariables;  // names, in their order
  std::vector<ObservedGroup> groups;              // the groups analysed, in their order
};

}  // namespace kolvan
