/*
 * Turns one problem of the page model into HTML fragments: the pooled tables, the group table and
 * the shaded correlation matrices with their legend. For the pooled tables a fixed layout is first
 * cut down to the columns that some variable fills, then written cell by cell. Each quantity table
 * and each matrix keeps one FootnoteUse that its cells share, and the footnotes are written from
 * it after the last cell. The matrix writer is given its label width, which labelColumnWidth works
 * out beforehand from the labels. No call leaves results behind for the next.
 */
#include "report/page/ResultTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "report/page/HtmlText.h"
#include "report/page/SvgMarkup.h"
#include "report/page/ValueCells.h"

namespace kolvan::page {
namespace {

// A matrix of 20 columns becomes three tables: columns 1 to 8, 9 to 16 and 17 to 20. A full block
// is 8 * 7.6 = 60.8 em wide plus the label column, so raising this or the column width widens the
// printed table.
constexpr std::size_t kColumnsPerBlock = 8;
// The width of a value column of the matrices, in em of their font.
constexpr double kValueColumnWidth = 7.6;

// A column of the pooled tables: its heading and the quantity it shows (by its name in the
// results).
struct QuantityColumn {
  std::string_view heading;
  // Must equal the key the value is stored under in VariableQuantities. A misspelt name raises no
  // error: no variable has it, so the column disappears.
  std::string_view quantity;
};

// The heading spans its columns, so their number becomes the colspan.
struct ColumnGroup {
  std::string_view heading;
  std::vector<QuantityColumn> columns;
};

// The views own no text. The layouts fill them from string literals, which outlive the reduced
// copies; text built at run time would have to outlive the table too.
struct QuantityTable {
  std::string_view caption;
  std::vector<ColumnGroup> groups;
};

// Built once, on the first call. The order here is the order on the page, for tables, groups and
// columns alike.
const std::array<QuantityTable, 3>& pooledTableLayouts() {
  static const std::array<QuantityTable, 3> layouts{{
      {"Variances and covariances",
       {{"Variance",
         {{"Actor", "actor_variance"},
          {"Partner", "partner_variance"},
          {"Relationship", "relationship_variance"}}},
        {"Covariance",
         {{"Actor-partner", "actor_partner_covariance"},
          {"Relationship", "relationship_covariance"}}}}},
      {"Relative variance partitioning and reliabilities",
       {{"Share of the variance",
         {{"Actor", "actor_share"},
          {"Partner", "partner_share"},
          {"Relationship", "relationship_share"}}},
        {"Reliability of the effect estimates",
         {{"Actor", "actor_reliability"}, {"Partner", "partner_reliability"}}}}},
      {"Reciprocity and self correlations",
       {{"Reciprocity",
         {{"Actor-partner", "actor_partner_correlation"},
          {"Relationship", "relationship_correlation"}}},
        {"Self rating with",
         {{"Actor effect", "self_actor_correlation"},
          {"Partner effect", "self_partner_correlation"}}}}},
  }};
  return layouts;
}

// The layout with only the columns some variable fills.
QuantityTable shownColumns(const QuantityTable& layout,
                           const std::vector<VariableQuantities>& variables) {
  // The caption is kept even if no group survives; empty groups are the sign by which
  // writePooledTables skips the table.
  QuantityTable shown{layout.caption, {}};
  for (const ColumnGroup& group : layout.groups) {
    ColumnGroup kept{group.heading, {}};
    for (const QuantityColumn& column : group.columns) {
      // One variable with the quantity is enough to keep the column; the others get an empty cell.
      // An undefined value counts as filled, since it is stored and find returns it.
      const bool filled = std::any_of(
          variables.begin(), variables.end(),
          [&](const VariableQuantities& v) { return v.find(column.quantity) != nullptr; });
      if (filled) kept.columns.push_back(column);
    }
    // A group without columns would give a colspan of 0 and break the later use of
    // columns.front().
    if (!kept.columns.empty()) shown.groups.push_back(kept);
  }
  return shown;
}

// The group headings, the column headings and the cells of each row come from the same walk over
// groups and columns, which keeps them aligned; change the order in one and the others must
// follow. afterTable is inserted as it is, so it must already be escaped markup.
std::string writeQuantityTable(const QuantityTable& table,
                               const std::vector<VariableQuantities>& variables,
                               const std::string& afterTable) {
  std::string html = "<div class=\"table-scroll\"><table class=\"pooled\">\n<caption>";
  html += escapeHtml(table.caption) +
          "</caption>\n<thead>\n<tr><th class=\"row-heading\" rowspan=\"2\" "
          "scope=\"col\">Variable</th>";
  for (const ColumnGroup& group : table.groups) {
    html += "<th class=\"group-heading\" colspan=\"" + std::to_string(group.columns.size()) +
            "\" scope=\"colgroup\">" + escapeHtml(group.heading) + "</th>";
  }
  html += "</tr>\n<tr>";
  for (const ColumnGroup& group : table.groups) {
    for (const QuantityColumn& column : group.columns) {
      html += "<th scope=\"col\">" + escapeHtml(column.heading) + "</th>";
    }
  }
  html += "</tr>\n</thead>\n<tbody>\n";
  FootnoteUse footnotes;
  for (const VariableQuantities& variable : variables) {
    html += "<tr><th scope=\"row\">" + escapeHtml(variable.name) + "</th>";
    for (const ColumnGroup& group : table.groups) {
      for (const QuantityColumn& column : group.columns) {
        const ShownValue* value = variable.find(column.quantity);
        html += "<td class=\"number\">";
        // The cell itself is written even without a value; otherwise the rest of the row would
        // move one column to the left.
        if (value) html += valueCellContent(*value, true, footnotes);
        html += "</td>";
      }
    }
    html += "</tr>\n";
  }
  html += "</tbody>\n</table></div>\n";
  html += afterTable;
  html += footnotesParagraph(footnotes);
  return html;
}

// Channels run from 0 to 255, held as double so that a mix is rounded only once, at the end.
struct Colour {
  double red;
  double green;
  double blue;
};

// White mixed with blue for positive and vermillion for negative values, the more
// the larger the value; text stays legible on the strongest shade.
std::string shadeOf(double value) {
  // The same colours as kBlue (#0072B2) and kVermillion (#D55E00) of the palette, written as
  // numbers for the mixing.
  constexpr Colour kPositive{0.0, 114.0, 178.0};
  constexpr Colour kNegative{213.0, 94.0, 0.0};
  // At most 0.6 of the colour is mixed in, and values beyond -1..1 shade like the bound. For 1.0
  // red is 255 * 0.4 = 102, green 102 + 68.4 and blue 102 + 106.8, giving #66AAD1; 0 gives white.
  const double strength = 0.6 * std::min(std::fabs(value), 1.0);
  const Colour& base = value >= 0.0 ? kPositive : kNegative;
  const auto mix = [&](double channel) {
    return static_cast<int>(std::lround(255.0 * (1.0 - strength) + channel * strength));
  };
  // Room for the hash sign, six digits and the terminating zero; a mix of two channels within
  // 0..255 needs no more than two digits.
  std::array<char, 8> hex{};
  std::snprintf(hex.data(), hex.size(), "#%02X%02X%02X", mix(base.red), mix(base.green),
                mix(base.blue));
  return std::string(hex.data());
}

// Which values carry marks: those the listing marks, and no others.
constexpr const char* kMarksRule =
    "Marks stand where the listing prints them: * after the actor and partner variances (and "
    "their shares) and after the reciprocity and self correlations whose test is significant "
    "at the 5 % level (variances one-tailed, the others two-tailed); ? after a correlation "
    "whose covariance is significant while a variance it involves is not. The relationship "
    "variance and the covariances show their t and p but no mark, as in the listing; the "
    "correlation matrices give their tests in each cell's tooltip.";

}  // namespace

// Wide enough for the longest label (bold), so that tables of the same labels have the same
// columns.
double labelColumnWidth(const std::vector<std::string>& labels) {
  // Without labels this stays 0, and the lower bound of 4 em applies.
  double widest = 0.0;
  for (const std::string& label : labels) widest = std::max(widest, estimatedTextWidth(label, 1.0));
  // In em: a widest label of 5 gives 1.15 * 5 + 1.4 = 7.15, while one of 20 would give 24.4 and is
  // held at 16.
  return std::clamp(1.15 * widest + 1.4, 4.0, 16.0);
}

// Returns an empty string when no variable has any of the quantities, so there is then no stray
// heading or note.
std::string writePooledTables(const ProblemPage& problem) {
  std::string html;
  for (std::size_t index = 0; index < pooledTableLayouts().size(); ++index) {
    const QuantityTable table = shownColumns(pooledTableLayouts()[index], problem.variables);
    if (table.groups.empty()) continue;
    std::string afterTable;
    // Tests what has been written rather than the index, because the first layout may have been
    // skipped.
    if (html.empty()) afterTable = "<p class=\"note marks-rule\">" + escapeHtml(kMarksRule) + "</p>\n";
    // The first column of a group is enough to look at: the two reliabilities have a group of
    // their own, and if the actor's is dropped the partner's moves to the front.
    const bool showsReliability =
        std::any_of(table.groups.begin(), table.groups.end(), [](const ColumnGroup& group) {
          return group.columns.front().quantity == "actor_reliability" ||
                 group.columns.front().quantity == "partner_reliability";
        });
    if (showsReliability && problem.reliabilityGroupSize) {
      afterTable = "<p class=\"note\">Reliabilities for a group size of " +
                   formatFixed(*problem.reliabilityGroupSize, 2) + ".</p>\n";
    }
    html += writeQuantityTable(table, problem.variables, afterTable);
  }
  return html;
}

// The optional columns are decided over all groups before the header is written, since one group
// with an identifier or a missing-ratings record adds the columns to every row.
std::string writeGroupTable(const ProblemPage& problem) {
  const bool showsMissing =
      std::any_of(problem.groups.begin(), problem.groups.end(),
                  [](const GroupSummary& group) { return group.missing.has_value(); });
  const bool showsIdentifiers =
      std::any_of(problem.groups.begin(), problem.groups.end(),
                  [](const GroupSummary& group) { return !group.identifier.empty(); });
  std::string html =
      "<div class=\"table-scroll\"><table class=\"groups\">\n<caption>Groups</caption>\n<thead><tr>"
      "<th class=\"row-heading\" scope=\"col\">Group</th>";
  if (showsIdentifiers) html += "<th class=\"row-heading\" scope=\"col\">Identifier</th>";
  html += "<th scope=\"col\">Persons</th>";
  if (showsMissing)
    html += "<th scope=\"col\">Imputed ratings</th><th scope=\"col\">Advised at most</th>"
            "<th scope=\"col\">Removed persons</th>";
  html += "</tr></thead>\n<tbody>\n";
  int totalPersons = 0;
  for (const GroupSummary& group : problem.groups) {
    // A negative size adds nothing, so it cannot lower the total.
    totalPersons += std::max(group.size, 0);
    html += "<tr><th scope=\"row\">" + std::to_string(group.number) + "</th>";
    if (showsIdentifiers) html += "<td class=\"identifier\">" + escapeHtml(group.identifier) + "</td>";
    html += "<td class=\"number\">" + std::to_string(group.size) + "</td>";
    if (showsMissing) {
      if (group.missing) {
        const MissingRatingsSummary& missing = *group.missing;
        // The exclamation mark carries the warning without relying on colour. With 5 imputed and 3
        // advised the cell reads "5 !"; an unknown limit (-1) is not flagged, and its own cell
        // stays blank.
        html += missing.beyondAdvice()
                    ? "<td class=\"number beyond-advice\" title=\"more missing cells than advised\">" +
                          std::to_string(missing.imputedCells) + " !</td>"
                    : "<td class=\"number\">" + std::to_string(missing.imputedCells) + "</td>";
        html += "<td class=\"number\">" +
                (missing.mostAdvisedCells >= 0 ? std::to_string(missing.mostAdvisedCells)
                                                : std::string()) +
                "</td><td class=\"number\">" + std::to_string(missing.removedPersons) + "</td>";
      } else {
        // Three blank cells, one for each missing-ratings column of the header.
        html += "<td class=\"number\"></td><td class=\"number\"></td><td class=\"number\"></td>";
      }
    }
    html += "</tr>\n";
  }
  html += "</tbody>\n";
  // With a single group the total would only repeat its row. The blank cells must match the
  // optional columns above.
  if (problem.groups.size() > 1) {
    html += "<tfoot><tr><th scope=\"row\">All</th>";
    if (showsIdentifiers) html += "<td></td>";
    html += "<td class=\"number\">" + std::to_string(totalPersons) + "</td>";
    if (showsMissing) html += "<td></td><td></td><td></td>";
    html += "</tr></tfoot>\n";
  }
  html += "</table></div>\n";
  return html;
}

// Checks the shape before writing anything, because the loops below index labels and values
// without bounds checks; a mismatch throws std::invalid_argument. Pass the same labelWidth for all
// matrices that should line up.
std::string writeCorrelationMatrix(const LabelledMatrix& matrix, double labelWidth) {
  if (matrix.values.size() != matrix.rowLabels.size()) {
    throw std::invalid_argument("correlation matrix '" + matrix.title + "' has " +
                                std::to_string(matrix.values.size()) + " rows of values for " +
                                std::to_string(matrix.rowLabels.size()) + " row labels");
  }
  for (const std::vector<ShownValue>& row : matrix.values) {
    if (row.size() != matrix.columnLabels.size()) {
      throw std::invalid_argument("correlation matrix '" + matrix.title + "' has a row of " +
                                  std::to_string(row.size()) + " values for " +
                                  std::to_string(matrix.columnLabels.size()) + " column labels");
    }
  }
  // Wide matrices are cut into blocks of columns that fit the width of an A4 page.
  const std::size_t columns = matrix.columnLabels.size();
  // Decided by the whole matrix, not the block: 10 columns give blocks of 8 and 2, both in the
  // small font.
  const bool dense = columns > 4;
  FootnoteUse footnotes;
  std::string html;
  std::size_t first = 0;
  // Runs at least once, so a matrix without columns still gets its caption and row labels.
  do {
    const std::size_t last = std::min(columns, first + kColumnsPerBlock);
    std::string caption = matrix.title;
    if (columns > kColumnsPerBlock) {
      // Column numbers are shown from 1: the second block of 10 columns reads "columns 9–10 of
      // 10". The escaped bytes are the en dash in UTF-8.
      caption += " (columns " + std::to_string(first + 1) + "\xE2\x80\x93" + std::to_string(last) +
                 " of " + std::to_string(columns) + ")";
    }
    // Fixed columns: the label column as wide as the problem's longest label, every value
    // column alike, so that the matrices of a problem line up with each other.
    const double width = labelWidth + kValueColumnWidth * static_cast<double>(last - first);
    // The table width is the sum of its column widths: a label column of 6 em and two value
    // columns make 21.2 em.
    html += std::string("<div class=\"table-scroll\"><table class=\"matrix") +
            (dense ? " dense" : "") + "\" style=\"width:" + formatCoordinate(width) +
            "em\">\n<caption>" + escapeHtml(caption) +
            "</caption>\n<colgroup><col style=\"width:" + formatCoordinate(labelWidth) + "em\">";
    for (std::size_t column = first; column < last; ++column)
      html += "<col style=\"width:" + formatCoordinate(kValueColumnWidth) + "em\">";
    html += "</colgroup>\n<thead><tr><td></td>";
    for (std::size_t column = first; column < last; ++column) {
      html += "<th scope=\"col\">" + escapeHtml(matrix.columnLabels[column]) + "</th>";
    }
    html += "</tr></thead>\n<tbody>\n";
    for (std::size_t row = 0; row < matrix.values.size(); ++row) {
      html += "<tr><th scope=\"row\">" + escapeHtml(matrix.rowLabels[row]) + "</th>";
      for (std::size_t column = first; column < last; ++column) {
        const ShownValue& value = matrix.values[row][column];
        html += "<td class=\"number\"";
        // shadeOf needs a finite number, as rounding a NaN to an integer has no defined result;
        // such cells stay unshaded.
        if (!value.undefined && std::isfinite(value.estimate)) {
          html += " style=\"background-color:" + shadeOf(value.estimate) + "\"";
        }
        if (value.test) html += " title=\"" + escapeHtml(testText(*value.test)) + "\"";
        html += ">" + valueCellContent(value, false, footnotes) + "</td>";
      }
      html += "</tr>\n";
    }
    html += "</tbody>\n</table></div>\n";
    first = last;
  } while (first < columns);
  html += footnotesParagraph(footnotes);
  return html;
}

// The samples come from shadeOf itself, so the legend follows a change of the matrix colours.
std::string writeShadingLegend() {
  std::string html = "<p class=\"swatches\">";
  for (const double value : {-1.0, -0.5, 0.0, 0.5, 1.0}) {
    html += "<span>" + colourSwatch(shadeOf(value)) + formatFixed(value, 1) + "</span>";
  }
  html +=
      "<span>(shading grows with the size of the correlation: blue positive, orange-red "
      "negative)</span></p>\n";
  return html;
}

}  // namespace kolvan::page
