#include "JuliaUnit.h"
#include "MainUnit.h"

int main(int argc, char** argv) {
  kd::TApplication app(argc, argv);
  kd::StartProgram(app);
  return 0;
}
