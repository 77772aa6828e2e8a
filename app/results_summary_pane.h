#pragma once

// «Resumen»: how well the preferences were met, the figures `resumen` prints beside a chart
// of the turns by option.

#include <QWidget>

#include "results_context.h"

namespace tarvelo {

[[nodiscard]] QWidget* SummaryPane(const ResultsContext& context);

}  // namespace tarvelo
