#pragma once

#include <QPushButton>

#include "Controls.h"
#include "Form.h"

namespace kd {

// The modal window with the detailed Julia picture of the pressed point.
class TJuliaForm : public TForm {
 public:
  explicit TJuliaForm(QWidget* owner = nullptr);

  TImage* Image;
  QPushButton* CloseBtn;
  TGauge* Gauge;

  void CloseBtnClick(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
};

extern TJuliaForm* JuliaForm;

}  // namespace kd
