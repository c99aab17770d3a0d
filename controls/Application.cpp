#include "Application.h"

#include <QAbstractEventDispatcher>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QStyleFactory>
#include <algorithm>
#include <exception>
#include <new>

#include "FocusKeeper.h"
#include "Form.h"

namespace kd {

TApplication* Application = nullptr;

namespace {

// What the box says when memory runs out, instead of the library's English.
QString OutOfMemory() {
  return QStringLiteral("Bellek yetmedi: işlem yapılamadı");
}

}  // namespace

void Dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::bad_alloc&) {
    Application->HandleException(OutOfMemory());
  } catch (const std::exception& e) {
    Application->HandleException(QString::fromUtf8(e.what()));
  } catch (...) {
    Application->HandleException(QStringLiteral("Unknown exception"));
  }
}

void BindClick(QAbstractButton* button, TNotifyEvent handler) {
  QObject::connect(button, &QAbstractButton::clicked, button,
                   [button, handler = std::move(handler)] { Fire(handler, button); });
}

TMouseButton ToMouseButton(Qt::MouseButton b) {
  if (b == Qt::RightButton) return TMouseButton::Right;
  if (b == Qt::MiddleButton) return TMouseButton::Middle;
  return TMouseButton::Left;
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  Application = this;
  // Our forms decide when the program ends (the main window's close).
  setQuitOnLastWindowClosed(false);
  // One look on every desktop, so the fixed pixel layout fits everywhere.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) setStyle(fusion);
  // The program speaks Turkish: so do Qt's own dialogs and buttons in it,
  // whatever the user's locale.
  LoadQtTranslations(QLocale(QLocale::Turkish, QLocale::Turkey));
}

bool TApplication::LoadQtTranslations(const QLocale& locale) {
  removeTranslator(&qtTranslator_);
  const bool loaded = qtTranslator_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (loaded) installTranslator(&qtTranslator_);
  return loaded;
}

TApplication::~TApplication() {
  // Later forms first, like a component owner frees what it owns.
  while (!owned_.empty()) {
    TForm* form = owned_.back();
    owned_.pop_back();
    delete form;
  }
  Application = nullptr;
}

void TApplication::Initialize() {}

void TApplication::Adopt(TForm* form) {
  owned_.push_back(form);
  if (!mainForm_) mainForm_ = form;
}

void TApplication::Run() {
  if (mainForm_) mainForm_->show();
  if (terminated_) return;
  inMainLoop_ = true;
  exec();
  inMainLoop_ = false;
}

void TApplication::ProcessMessages() {
  processEvents(QEventLoop::AllEvents);
}

void TApplication::WaitForMessages() {
  processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

std::function<void()> TApplication::Waker() const {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread());
  return [dispatcher] { dispatcher->wakeUp(); };
}

void TApplication::Terminate() {
  terminated_ = true;
  // Only the loops we run are left: quitting the application object would also
  // refuse every later nested loop.
  for (QWidget* w : topLevelWidgets())
    if (auto* form = qobject_cast<TForm*>(w)) form->EndModal();
  if (inMainLoop_) exit(0);
}

void TApplication::HandleException(const QString& message) {
  QString text = message;
  if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
  if (ErrorBox) {
    ErrorBox(title_, text);
    return;
  }
  const TActiveWindowKeeper keyboard(mainForm_);
  QMessageBox box(QMessageBox::Critical, title_, text, QMessageBox::Ok);
  // The text may quote what the user pasted or a file's name: never markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void TApplication::Inform(const QString& message) {
  QString text = message;
  if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
  if (InfoBox) {
    InfoBox(title_, text);
    return;
  }
  const TActiveWindowKeeper keyboard(mainForm_);
  QMessageBox box(QMessageBox::Information, title_, text, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  // Handlers run through Dispatch; this only keeps a stray exception from
  // unwinding through the toolkit.
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::bad_alloc&) {
    HandleException(OutOfMemory());
  } catch (const std::exception& e) {
    HandleException(QString::fromUtf8(e.what()));
  } catch (...) {
    HandleException(QStringLiteral("Unknown exception"));
  }
  return true;
}

}  // namespace kd
