// Writes the application icon for installation.
#include <QGuiApplication>
#include <cstdio>

#include "Icon.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: kiviosa-icon OUTPUT.png\n");
    return 2;
  }
  return kd::AppIcon().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
