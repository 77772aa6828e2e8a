#pragma once

// «Distribución»: the report's lines as a table, course by course: the turns the course
// needs, who covers it and what stays uncovered; uncovered courses stand out, and fixed
// members are marked with their reasons.

#include <QWidget>

#include "results_context.h"

class QTableView;

namespace tarvelo {

[[nodiscard]] QTableView* DistributionPane(const ResultsContext& context);

}  // namespace tarvelo
