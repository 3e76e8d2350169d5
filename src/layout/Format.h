#pragma once
// A parsed FORMAT text: the edit descriptors with their group structure.
// One parser serves the listing's line layouts and the reading of records.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kolvan {

enum class EditKind {
  Text,        // 'text' (output only)
  Skip,        // nX
  Tab,         // Tc
  TabLeft,     // TLc
  TabRight,    // TRc
  Slash,       // /, n/
  Colon,       // :
  Scale,       // kP
  BlankNull,   // BN
  BlankZero,   // BZ
  SignPlain,   // S, SS, SP (no effect on input, and not used on output)
  Integer,     // Iw, Iw.m
  Fixed,       // Fw.d
  Exponent,    // Ew.d, Ew.dEe, Dw.d
  General,     // Gw.d, Gw.dEe
  Character,   // A, Aw
  GroupOpen,   // r(
  GroupClose,  // )
};

// The last column a read can move to (0-based); positions beyond it stay there.
inline constexpr long kMaxRecordColumn = 1L << 30;

// The whole effect of a group of a format for reading that holds neither a
// data descriptor nor '/', all its repeats included: the column moves to
// clamp(column + shift, low, high), the last kP, BN or BZ in it holds, and a
// ':' in it ends the read when no items remain. Walking such a group edit by
// edit would take time in proportion to its repeat counts.
struct ControlEffect {
  long shift = 0;
  long low = 0;
  long high = kMaxRecordColumn;
  bool setsScale = false;
  int scale = 0;
  enum class Blanks { Keep, Null, Zero } blanks = Blanks::Keep;
  bool colon = false;
};

struct EditItem {
  EditKind kind = EditKind::Text;
  int repeat = 1;            // data descriptors and groups
  int width = 0;             // 0 for A without a width
  int digits = 0;            // d, or m of Iw.m
  int count = 0;             // n of nX and n/, c of T/TL/TR, k of kP
  int match = -1;            // index of the matching GroupOpen/GroupClose
  int column = 0;            // 0-based position in the format text, for messages
  bool controlOnly = false;  // a group for reading handed out whole, with its effect
  ControlEffect effect;
  std::string text;  // the text of 'text'; the descriptor as written otherwise
};

enum class FormatUse { Output, Input };

struct Format {
  std::vector<EditItem> items;  // between the outer parentheses
  int reversionStart = 0;       // where the walk resumes when items remain at the end
  int reversionRepeat = 1;      // repeat count of the group it resumes at
  bool reversionHasData = false;
  bool hasData = false;
};

// A format text that breaks the rules; column is 0-based in the text.
struct FormatError : std::runtime_error {
  int column;
  FormatError(int col, const std::string& what) : std::runtime_error(what), column(col) {}
};

// Limits that keep a hostile format from taking unbounded time or space.
// A format for reading is walked in time that does not depend on its repeat
// counts (data edits hand out their repeats at once, groups without data are
// applied whole), so only the layouts of the listing are held to an expansion.
inline constexpr int kMaxFormatNumber = 1000000;     // repeat counts, widths, positions
inline constexpr int kMaxFormatDepth = 64;           // nested groups
inline constexpr long kMaxFormatExpansion = 100000;  // edit steps of one pass of a layout

Format parseFormat(std::string_view text, FormatUse use);

bool isDataEdit(EditKind kind);

}  // namespace kolvan
