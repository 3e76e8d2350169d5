#pragma once
// Long tables built in the tests: complete groups of ratings, edited by the
// cases, parsed as CSV.
#include <functional>
#include <string>
#include <vector>

#include "input/table/DelimitedTextReader.h"
#include "input/table/TableRoute.h"

namespace kolvan::table::testing {

using Rows = std::vector<std::vector<std::string>>;

// Rows group,actor,partner,values... for every ordered pair of distinct
// persons 1..size, actor by actor; the value of variable v is
// (actor + 2 partner + v) mod 9 + 1.
inline Rows completeGroup(const std::string& group, int size, int variables) {
  Rows rows;
  for (int actor = 1; actor <= size; ++actor)
    for (int partner = 1; partner <= size; ++partner) {
      if (actor == partner) continue;
      std::vector<std::string> row{group, std::to_string(actor), std::to_string(partner)};
      for (int v = 1; v <= variables; ++v)
        row.push_back(std::to_string((actor + 2 * partner + v) % 9 + 1));
      rows.push_back(row);
    }
  return rows;
}

inline Rows joined(std::initializer_list<Rows> parts) {
  Rows rows;
  for (const Rows& part : parts) rows.insert(rows.end(), part.begin(), part.end());
  return rows;
}

inline std::string csvText(const std::vector<std::string>& header, const Rows& rows) {
  std::string text;
  for (const auto& row : {header}) {
    for (std::size_t c = 0; c < row.size(); ++c) text += (c ? "," : "") + row[c];
    text += "\n";
  }
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) text += (c ? "," : "") + row[c];
    text += "\n";
  }
  return text;
}

inline TableRequest basicRequest() {
  TableRequest request;
  request.tableFile = "t.csv";
  request.groupColumn = "group";
  request.actorColumn = "actor";
  request.partnerColumn = "partner";
  return request;
}

inline DataTable ratingsTable(const std::string& text) {
  return parseDelimitedText(text, "t.csv", FieldSeparator::comma);
}

}  // namespace kolvan::table::testing
