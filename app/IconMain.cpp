// Writes the application icon at one size, for scripts/make-icons.sh.
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "Icon.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  // A wrong number of arguments gives 0, as atoi does for text without a leading number, so one
  // range check catches both.
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 2 || size > 1024 || size % 2) {
    std::fprintf(stderr, "usage: kiviosa-icon SIZE OUTPUT.png (SIZE even, 2 to 1024)\n");
    return 2;
  }
  return kd::AppIcon(size).save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
