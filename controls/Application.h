#pragma once

#include <QApplication>
#include <QEventLoop>
#include <QLocale>
#include <QString>
#include <QTranslator>
#include <functional>
#include <vector>

#include "Events.h"

namespace kd {

class TForm;

// The application object: title, forms it owns, the message pump, termination
// and the default error box.
class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  void Initialize();
  // Qt's own texts (the edit fields' menus, the file dialog, the error box's
  // button) in the language of locale, from the system's Qt translations
  // (Turkish from the start). False when there are none for it: they stay
  // English.
  bool LoadQtTranslations(const QLocale& locale);
  void SetTitle(const QString& title) { title_ = title; }
  const QString& Title() const { return title_; }

  // Creates a form owned by the application; the first one becomes the main window.
  // The reference is set before the form's creation event runs.
  template <class T>
  void CreateForm(T*& reference) {
    T* form = new T();
    reference = form;
    Adopt(form);
    form->DoCreate();
  }
  void Adopt(TForm* form);

  TForm* MainForm() const { return mainForm_; }
  void SetMainForm(TForm* form) { mainForm_ = form; }

  // Shows the main window and handles messages until termination.
  void Run();
  // Runs every message that is pending now.
  void ProcessMessages();
  // Runs pending messages, first waiting for one (or for a wake-up) if there are none.
  void WaitForMessages();
  // A function that any thread may call to end a WaitForMessages early.
  std::function<void()> Waker() const;
  void Terminate();
  bool Terminated() const { return terminated_; }
  void ClearTermination() { terminated_ = false; }

  // The default error box: caption = title, message followed by ".".
  void HandleException(const QString& message);
  // Replaces the error box (tests); an empty function restores it.
  std::function<void(const QString& caption, const QString& text)> ErrorBox;
  // A box that tells the user something, not an error: caption = title,
  // message followed by ".".
  void Inform(const QString& message);
  // Replaces that box (tests); an empty function restores it.
  std::function<void(const QString& caption, const QString& text)> InfoBox;
  // Replaces the file dialog that asks where to save (tests): given the
  // suggested path, the chosen one, empty for a cancel.
  std::function<QString(const QString& suggested)> SaveDialog;
  // Replaces the file dialog that asks what to open (tests): given the folder
  // it starts in, the chosen file, empty for a cancel.
  std::function<QString(const QString& folder)> OpenDialog;

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  QString title_;
  TForm* mainForm_ = nullptr;
  QTranslator qtTranslator_;
  std::vector<TForm*> owned_;
  bool terminated_ = false;
  bool inMainLoop_ = false;
};

extern TApplication* Application;

}  // namespace kd
