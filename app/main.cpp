#include "JuliaUnit.h"
#include "MainUnit.h"
#include "RenderCommand.h"

int main(int argc, char** argv) {
  // "render", "zoom", --help and --version need no window and no display.
  QString picture;
  if (const int status = kd::RunCommandLine(argc, argv, &picture); status >= 0) return status;
  kd::TApplication app(argc, argv);
  kd::StartProgram(app, picture);
  return 0;
}
