#include "BevelEdit.h"

#include <limits>

namespace kd {

TBevelEdit::TBevelEdit(QWidget* owner) : TCustomPanel(owner) {
  SetParentColor(true);
  setCursor(Qt::ArrowCursor);
  setEnabled(true);
  resize(137, 17);
  InnerEdit = new QLineEdit(this);
  InnerEdit->setFrame(false);
  InnerEdit->setMaxLength(std::numeric_limits<int>::max());  // no length limit of its own
  InnerEdit->setGeometry(2, 2, width() - 4, height() - 4);
}

TBevelEdit::~TBevelEdit() {
  delete InnerEdit;  // leaves the children list, so it is not destroyed twice
  InnerEdit = nullptr;
}

void TBevelEdit::Paint() {
  TCustomPanel::Paint();
  InnerEdit->setGeometry(2, 2, width() - 4, height() - 4);
}

}  // namespace kd
