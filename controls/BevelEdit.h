#pragma once

#include <QLineEdit>

#include "Panel.h"

namespace kd {

// A single-line text field drawn inside the panel's bevel. All text goes
// through InnerEdit, which the control owns and lays out 2 pixels inside itself
// at every paint.
class TBevelEdit : public TCustomPanel {
 public:
  explicit TBevelEdit(QWidget* owner = nullptr);
  ~TBevelEdit() override;

  QLineEdit* InnerEdit = nullptr;

 protected:
  void Paint() override;
};

}  // namespace kd
