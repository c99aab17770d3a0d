#include "MainInput.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include "MainUnit.h"
#include "PictureFile.h"

namespace kd {

namespace {

// The one PNG file a drag carries, else empty.
QString Picture(const QMimeData* data) {
  if (!data || data->urls().size() != 1 || !data->urls()[0].isLocalFile()) return {};
  const QUrl url = data->urls()[0];
  // The bytes the URL carries: decoded by Qt, a byte that is not UTF-8 would
  // read as U+FFFD, another file's name.
  const QString path = url.host().isEmpty() ? FileNameFromBytes(QByteArray::fromPercentEncoding(
                                                  url.path(QUrl::FullyEncoded).toLatin1()))
                                            : url.toLocalFile();
  return path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ? path : QString();
}

}  // namespace

NavigationButtons::NavigationButtons(TMainForm* form) : QObject(form), f_(form) {}

bool NavigationButtons::eventFilter(QObject*, QEvent* e) {
  if (e->type() != QEvent::MouseButtonPress) return false;
  const Qt::MouseButton b = static_cast<QMouseEvent*>(e)->button();
  if (b == Qt::BackButton) {
    f_->BackAction->trigger();
  } else if (b == Qt::ForwardButton) {
    f_->ForwardAction->trigger();
  } else {
    return false;
  }
  return true;
}

WheelOverDrawing::WheelOverDrawing(TMainForm* form) : QObject(form), f_(form) {}

bool WheelOverDrawing::eventFilter(QObject*, QEvent* e) {
  if (e->type() != QEvent::Wheel || f_->Box->isEnabled()) return false;
  const auto* wheel = static_cast<QWheelEvent*>(e);
  wheel_ += wheel->angleDelta().y();
  const QPoint at = wheel->position().toPoint();
  for (; wheel_ >= TPaintBox::kWheelNotch; wheel_ -= TPaintBox::kWheelNotch)
    Dispatch([&] { f_->WheelDuringDrawing(TPaintBox::kWheelNotch, at.x(), at.y()); });
  for (; wheel_ <= -TPaintBox::kWheelNotch; wheel_ += TPaintBox::kWheelNotch)
    Dispatch([&] { f_->WheelDuringDrawing(-TPaintBox::kWheelNotch, at.x(), at.y()); });
  return true;
}

PictureDrops::PictureDrops(TMainForm* form) : QObject(form), f_(form) {}

bool PictureDrops::eventFilter(QObject*, QEvent* e) {
  if (e->type() == QEvent::DragEnter) {
    auto* drag = static_cast<QDragEnterEvent*>(e);
    // A copy, whatever the source proposes: one that deletes what it moved
    // would lose the user's picture.
    if (!Picture(drag->mimeData()).isEmpty() && (drag->possibleActions() & Qt::CopyAction)) {
      drag->setDropAction(Qt::CopyAction);
      drag->accept();
    }
    return true;
  }
  if (e->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(e);
    const QString path = Picture(drop->mimeData());
    if (path.isEmpty() || !(drop->possibleActions() & Qt::CopyAction)) return true;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Opened once the drop has been answered: opening draws, or opens a window.
    QTimer::singleShot(0, f_, [f = f_, path] { Dispatch([&] { f->OpenPicture(path); }); });
    return true;
  }
  return false;
}

}  // namespace kd
