#pragma once

#include <QString>
#include <utility>

namespace kd {

// Why something could not be done, in the program's two languages: the
// window speaks Turkish, the command on a terminal English. Empty: done.
struct Reason {
  Reason() = default;
  Reason(QString english_, QString turkish_)
      : english(std::move(english_)), turkish(std::move(turkish_)) {}
  bool isEmpty() const { return english.isEmpty(); }
  bool operator==(const Reason&) const = default;

  QString english, turkish;
};

// The system's reason for an error number, and for the text Qt gave for one
// (its devices' errorString()).
Reason SystemReason(int error);
Reason SystemReason(const QString& qtText);

}  // namespace kd
