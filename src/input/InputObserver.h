#pragma once
// Where the values read come from. An observer attached to an input is told
// of every line a read takes from it, every field a read converts, and, for
// the data file, every score and personality value a group stores. Reading
// never depends on it; without one nothing is told and nothing is kept.
#include <string_view>

namespace kolvan {

class TextInput;

// The place of one field of a read.
struct FieldSource {
  long line = 0;       // 1-based line of the file
  int column = 0;      // 1-based first column
  int width = 0;       // columns of the field
  bool blank = false;  // nothing but blanks (or the end of the line) in its columns
  // The descriptor as written in the format ("F3.0"); it lives as long as the format.
  std::string_view descriptor;
};

// A score a group stores: who gave it to whom on which variable, the value as
// the file holds it (before any reversal) and where it stands.
struct ScoreSource {
  int group = 0;
  int actor = 0;            // retained position, after drops
  int partner = 0;          // retained position; equal to actor on the diagonal
  int actorPosition = 0;    // position in the group's records, dropped persons counted
  int partnerPosition = 0;  // likewise
  int variable = 0;
  float value = 0.0f;
  FieldSource field;
  bool analysed = false;  // off the diagonal, or a self rating under self measures
};

// A personality value a group stores, as the file holds it.
struct PersonalitySource {
  int group = 0;
  int person = 0;  // retained position
  int variable = 0;
  float value = 0.0f;
  FieldSource field;
};

class InputObserver {
 public:
  virtual ~InputObserver() = default;
  // A line a read takes, whole (as far as it is kept); the view lives during the call.
  virtual void lineTaken(const TextInput&, std::string_view) {}
  // A field converted from the line last taken; text is its characters on the
  // line (shorter than the width where the line ends early), alive during the call.
  virtual void fieldTaken(const TextInput&, const FieldSource&, std::string_view) {}
  virtual void scoreStored(const TextInput&, const ScoreSource&) {}
  virtual void personalityStored(const TextInput&, const PersonalitySource&) {}
};

}  // namespace kolvan
