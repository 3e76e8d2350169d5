#pragma once
// The likelihood estimates of a table run (--estimator reml) in the JSON
// document: every component as a component test with method "reml", every fit with its persons.
#include <nlohmann/json.hpp>

#include "model/RemlResults.h"

namespace kolvan {

// "likelihood_ratio", "z" or "none".
const char* remlStatisticName(RemlStatistic statistic);

// identifier: the group's identifier (null when pooled).
nlohmann::ordered_json remlComponentJson(const RemlComponentRecord& record,
                                         const nlohmann::ordered_json& identifier);
nlohmann::ordered_json remlFitJson(const RemlFitRecord& record);
// A correlation of a self rating or personality variable with the predicted person effects.
nlohmann::ordered_json remlPersonCorrelationJson(const RemlPersonCorrelation& record,
                                                 const nlohmann::ordered_json& identifier);

// Whether the component has a test (a correlation, or a test the fit could not make, has none).
bool remlComponentTested(const RemlComponentRecord& record);

}  // namespace kolvan
