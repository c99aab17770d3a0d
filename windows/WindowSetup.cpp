#include "WindowSetup.h"

#include <QFont>

namespace kd {

void SetUpWindow(TForm& window, int clientWidth, int clientHeight, const QString& caption) {
  window.SetFixedClientSize(clientWidth, clientHeight);
  window.setWindowTitle(caption);
  // Pixels, not points: the fixed layout fits at any screen resolution.
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(10);
  window.setFont(font);
}

}  // namespace kd
