#include "analysis/Analysis.h"

namespace kolvan {

void MAMA(Run& /*run*/, RunOptions& /*options*/, SetupTables& /*tables*/) {}

}  // namespace kolvan
