#include "JuliaUnit.h"
#include "MainUnit.h"
#include "RenderCommand.h"

int main(int argc, char** argv) {
  // "render", --help and --version need no window and no display.
  if (const int status = kd::RunCommandLine(argc, argv); status >= 0) return status;
  kd::TApplication app(argc, argv);
  kd::StartProgram(app);
  return 0;
}
