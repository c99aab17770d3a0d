#pragma once

// The commands run in this process, as the program runs them: their status
// and what they wrote.
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <atomic>

#include "RenderCommand.h"

namespace kdtest {

struct Result {
  int status;
  QString out, err;
};

inline Result Render(const QStringList& arguments, bool progress = false) {
  QString out, err;
  QTextStream o(&out), e(&err);
  const std::atomic<bool> stop{false};
  const int status = kd::RunRender(arguments, o, e, stop, progress);
  return {status, out, err};
}

}  // namespace kdtest
