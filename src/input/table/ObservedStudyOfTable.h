#pragma once
// The observed ratings of a table's analysed groups, for the likelihood estimates: every person
// of a group as read (dropped or removed ones too) and every value the table holds, in double
// precision, reversed (limit - value) where --reverse asks.
#include "input/table/TableStudy.h"
#include "model/ObservedStudy.h"

namespace kolvan::table {

ObservedStudy observedStudy(const TableStudy& study);

}  // namespace kolvan::table
