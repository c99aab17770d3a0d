#pragma once

#include <QString>

#include "Form.h"

namespace kd {

// What both windows share: a fixed client area, the caption, the font.
void SetUpWindow(TForm& window, int clientWidth, int clientHeight, const QString& caption);

}  // namespace kd
