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
  Slash,       // /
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

struct EditItem {
  EditKind kind = EditKind::Text;
  int repeat = 1;   // data descriptors and groups
  int width = 0;    // 0 for A without a width
  int digits = 0;   // d, or m of Iw.m
  int count = 0;    // n of nX, c of T/TL/TR, k of kP
  int match = -1;   // index of the matching GroupOpen/GroupClose
  int column = 0;   // 0-based position in the format text, for messages
  std::string text; // the text of 'text'; the descriptor as written otherwise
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
inline constexpr int kMaxFormatNumber = 1000000;    // repeat counts, widths, positions
inline constexpr int kMaxFormatDepth = 64;          // nested groups
inline constexpr long kMaxFormatExpansion = 100000; // edit steps of one pass

Format parseFormat(std::string_view text, FormatUse use);

bool isDataEdit(EditKind kind);

}  // namespace kolvan
