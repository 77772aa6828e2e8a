#pragma once

// The results' marks, the same in every pane and on paper: what went to nobody, and what
// was fixed before the distribution.

#include <QColor>

namespace tarvelo {

inline const QColor kUncoveredBackground(255, 221, 204);
inline const QColor kFixedBackground(214, 234, 248);
inline const QColor kWithoutDataText(110, 110, 110);

}  // namespace tarvelo
