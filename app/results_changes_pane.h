#pragma once

// «Cambios»: what changed since the previous distribution of the category, as `cambios`
// says it.

#include <QWidget>

#include "results_context.h"

namespace tarvelo {

[[nodiscard]] QWidget* ChangesPane(const ResultsContext& context);

}  // namespace tarvelo
