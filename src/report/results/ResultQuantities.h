#pragma once
// The quantities of the variance tables, described once: the JSON document, the
// CSV files and the results page are written by going through this list, so
// that a new quantity is one row here (and, to be drawn, a place on the page).
#include <optional>
#include <span>
#include <string_view>

#include "model/Results.h"

namespace kolvan {

// How a quantity is kept in the record and written.
enum class QuantityForm {
  Variance,     // an estimate with its share of the variance: JSON {estimate, share, mark,
                // test}; CSV a row of the estimate and a row of the share (shareName)
  Covariance,   // an estimate and its test: JSON {estimate, test}
  Stored,       // a stored value alone
  Guarded,      // a reliability: its value, or why it is undefined
  Correlation,  // a correlation: its value or why it is undefined, its mark and its test
};

// When a row of the variance tables has the quantity.
enum class QuantityNeeds {
  Always,
  Reliabilities,  // the tables have reliabilities (a group size)
  SelfValues,     // the problem has self measures
};

struct VarianceQuantity {
  std::string_view name;  // the JSON member of a row and the CSV quantity
  QuantityForm form;
  float VarianceTableRow::*estimate = nullptr;        // Variance, Covariance, Stored
  double VarianceTableRow::*share = nullptr;          // Variance
  std::string_view shareName = {};                    // Variance: the CSV quantity of the share
  GuardedValue VarianceTableRow::*guarded = nullptr;  // Guarded, Correlation
  std::optional<TestResult> VarianceTableRow::*test = nullptr;  // nullptr: never tested
  // The mark the listing prints for the quantity (beside its share, or beside the correlation
  // of a covariance); nullptr where the listing marks none.
  PrintedMark VarianceTableRow::*mark = nullptr;
  int decimals = 3;  // as the listing prints it (covariances as its covariance matrices do)
  QuantityNeeds needs = QuantityNeeds::Always;
  bool reciprocal = false;  // a quantity of the dyadic reciprocity, which the page leaves out
                            // without reciprocity
  bool onPage = true;       // the page shows it
  bool listedRow = false;   // the listing has it only in the rows it lists (selfRowListed)
  // The group estimate of the same quantity in every group's summary (the page charts them).
  float GroupComponentEstimates::*groupEstimate = nullptr;
};

// Decimals as the listing prints them: the matrix tables (correlations, covariances) and
// their t values, and the construct shares.
inline constexpr int kMatrixDecimals = 4;
inline constexpr int kTestDecimals = kMatrixDecimals;
inline constexpr int kShareDecimals = 3;

// The quantities of a row of the variance tables, in the order they are written.
std::span<const VarianceQuantity> varianceQuantities();

// The quantities with a group estimate (the five components), in their order.
std::span<const VarianceQuantity> componentQuantities();

// Whether the rows of these tables have the quantity.
bool tablesHave(const VarianceQuantity& quantity, const VarianceTableValues& tables);

// The quantity of a row: its test, and the listing's mark (empty without one).
const std::optional<TestResult>& testOf(const VarianceQuantity& quantity,
                                        const VarianceTableRow& row);
std::optional<PrintedMark> markOf(const VarianceQuantity& quantity, const VarianceTableRow& row);

}  // namespace kolvan
