/*
 * Describes the quantities of a variance table as data: each entry holds a name and pointers to
 * members of the row, so code can loop over the entries and read a row's value, test or mark
 * without naming its fields. The entries hold no results themselves; a row has to be supplied for
 * each lookup. An entry leaves out what does not apply, and testOf and markOf turn a missing
 * member pointer into an empty result. tablesHave tells whether a set of tables carries a quantity
 * at all.
 */
#include "report/results/ResultQuantities.h"

#include <array>

namespace kolvan {

namespace {

using Row = VarianceTableRow;
using Group = GroupComponentEstimates;
using Form = QuantityForm;
using Needs = QuantityNeeds;

// In the order of a JSON row; the CSV rows and the page's tables follow it.
const std::array<VarianceQuantity, 15> kQuantities{{
    {.name = "actor_variance",
     .form = Form::Variance,
     .estimate = &Row::actorVariance,
     .share = &Row::actorShare,
     .shareName = "actor_share",
     .test = &Row::actorVarianceTest,
     .mark = &Row::actorVarianceMark,
     .groupEstimate = &Group::actorVariance},
    {.name = "partner_variance",
     .form = Form::Variance,
     .estimate = &Row::partnerVariance,
     .share = &Row::partnerShare,
     .shareName = "partner_share",
     .test = &Row::partnerVarianceTest,
     .mark = &Row::partnerVarianceMark,
     .groupEstimate = &Group::partnerVariance},
    {.name = "relationship_variance",
     .form = Form::Variance,
     .estimate = &Row::relationshipVariance,
     .share = &Row::relationshipShare,
     .shareName = "relationship_share",
     .test = &Row::relationshipVarianceTest,
     .groupEstimate = &Group::relationshipVariance},
    {.name = "share_total", .form = Form::Stored, .estimate = &Row::shareTotal, .onPage = false},
    // A covariance shares its test and its mark with the correlation the listing marks.
    {.name = "actor_partner_covariance",
     .form = Form::Covariance,
     .estimate = &Row::actorPartnerCovariance,
     .test = &Row::actorPartnerTest,
     .mark = &Row::actorPartnerMark,
     .decimals = 4,
     .groupEstimate = &Group::actorPartnerCovariance},
    {.name = "relationship_covariance",
     .form = Form::Covariance,
     .estimate = &Row::relationshipCovariance,
     .test = &Row::relationshipCovarianceTest,
     .mark = &Row::relationshipCovarianceMark,
     .decimals = 4,
     .reciprocal = true,
     .groupEstimate = &Group::relationshipCovariance},
    {.name = "actor_reliability",
     .form = Form::Guarded,
     .guarded = &Row::actorReliability,
     .needs = Needs::Reliabilities},
    {.name = "partner_reliability",
     .form = Form::Guarded,
     .guarded = &Row::partnerReliability,
     .needs = Needs::Reliabilities},
    {.name = "actor_partner_correlation",
     .form = Form::Correlation,
     .guarded = &Row::actorPartnerCorrelation,
     .test = &Row::actorPartnerTest,
     .mark = &Row::actorPartnerMark},
    {.name = "relationship_correlation",
     .form = Form::Correlation,
     .guarded = &Row::relationshipCorrelation,
     .test = &Row::relationshipCovarianceTest,
     .mark = &Row::relationshipCovarianceMark,
     .reciprocal = true},
    {.name = "self_variance",
     .form = Form::Stored,
     .estimate = &Row::selfVariance,
     .needs = Needs::SelfValues,
     .onPage = false},
    {.name = "self_actor_covariance",
     .form = Form::Stored,
     .estimate = &Row::selfActorCovariance,
     .needs = Needs::SelfValues,
     .onPage = false},
    {.name = "self_partner_covariance",
     .form = Form::Stored,
     .estimate = &Row::selfPartnerCovariance,
     .needs = Needs::SelfValues,
     .onPage = false},
    {.name = "self_actor_correlation",
     .form = Form::Correlation,
     .guarded = &Row::selfActorCorrelation,
     .test = &Row::selfActorTest,
     .mark = &Row::selfActorMark,
     .needs = Needs::SelfValues,
     .listedRow = true},
    {.name = "self_partner_correlation",
     .form = Form::Correlation,
     .guarded = &Row::selfPartnerCorrelation,
     .test = &Row::selfPartnerTest,
     .mark = &Row::selfPartnerMark,
     .needs = Needs::SelfValues,
     .listedRow = true},
}};

// The entries that also exist as estimates of a single group, in the order of the full list: three
// variances and two covariances. They are copied from kQuantities, so this must stay below it:
// objects in one file are initialised in the order of their definition.
const std::array<VarianceQuantity, 5> kComponents = [] {
  std::array<VarianceQuantity, 5> components{};
  std::size_t k = 0;
  // The array size must match the number of entries with a groupEstimate: a sixth would be written
  // past the end, and one fewer would leave a blank entry last.
  for (const VarianceQuantity& quantity : kQuantities)
    if (quantity.groupEstimate != nullptr) components[k++] = quantity;
  return components;
}();

// testOf returns a reference, so it needs an object that outlives the call when a quantity has no
// test.
const std::optional<TestResult> kNoTest;

}  // namespace

std::span<const VarianceQuantity> varianceQuantities() { return kQuantities; }

std::span<const VarianceQuantity> componentQuantities() { return kComponents; }

// Reliabilities need a group size to be set and self quantities need self values; any other need
// counts as met.
bool tablesHave(const VarianceQuantity& quantity, const VarianceTableValues& tables) {
  switch (quantity.needs) {
    case QuantityNeeds::Reliabilities: return tables.reliabilityGroupSize.has_value();
    case QuantityNeeds::SelfValues: return tables.hasSelfValues;
    default: return true;
  }
}

// For a quantity with a test the result refers into the row, so it must not be used after the row
// is gone.
const std::optional<TestResult>& testOf(const VarianceQuantity& quantity,
                                        const VarianceTableRow& row) {
  return quantity.test != nullptr ? row.*quantity.test : kNoTest;
}

// A quantity without a mark member, such as relationship_variance, gives an empty result. Unlike
// the test, the mark is returned by value.
std::optional<PrintedMark> markOf(const VarianceQuantity& quantity, const VarianceTableRow& row) {
  if (quantity.mark == nullptr) return std::nullopt;
  return row.*quantity.mark;
}

}  // namespace kolvan
