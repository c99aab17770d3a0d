/*
 * Turns a dialog's text entries into the settings of a zoom video that runs from the initial view
 * to a shown one. The dialog fills its fields with suggestions, and Start hands their texts to
 * ReadVideoEntries, which returns the first reason for refusal or fills a VideoChoice. A refusal
 * is shown in the dialog, which stays open; otherwise it closes with mrOk and Choice() gives the
 * result. VideoZoom then combines that choice with the same shown picture and ratio to make the
 * zoom's path and picture.
 */
#include "VideoDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QRegularExpression>

#include "ExactText.h"
#include "NumberText.h"
#include "PictureDialogs.h"
#include "PictureFile.h"
#include "ZoomVideo.h"

namespace kd {

namespace {

// A whole number of up to seven digits from low to high, else -1.
int WholeNumber(const QString& text, int low, int high) {
  // The pattern is anchored, so signs, spaces and trailing text are refused, and seven digits at
  // most keep toInt within an int.
  static const QRegularExpression digits(
      QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,7}")));
  const int n = digits.match(text).hasMatch() ? text.toInt() : -1;
  return n >= low && n <= high ? n : -1;
}

// The centre stays and the scale is multiplied: at ratio 1.5 a scale of 200 becomes 300.
View AtRatio(const View& view, qreal ratio) {
  return {view.centerRe, view.centerIm, view.pixelScale * Extended(ratio)};
}

bool IsVideoName(const QString& path) {
  return path.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive) ||
         path.endsWith(QLatin1String(".mkv"), Qt::CaseInsensitive);
}

}  // namespace

// Both ends get the same ratio, so the zoom between them is that of the logical views. The size
// comes from choice, not from shown.
ZoomSettings VideoZoom(const PictureSettings& shown, qreal ratio, const VideoChoice& choice) {
  ZoomSettings zoom;
  zoom.path.from = AtRatio(View{}, ratio);
  zoom.path.to = AtRatio(shown.view, ratio);
  zoom.path.frames = choice.frames;
  PictureSettings& picture = zoom.picture;
  picture = PictureSettings{};
  picture.limit = shown.limit;
  picture.order = shown.order;
  picture.scheme = shown.scheme;
  picture.width = choice.width;
  picture.height = choice.height;
  return zoom;
}

QString ReadVideoEntries(const QString& width, const QString& height, const QString& seconds,
                         const QString& fps, const QString& file, const QString& folder,
                         const PictureSettings& shown, qreal ratio, VideoChoice& choice) {
  // Compared as VideoZoom will build them: equal ends would leave nothing to zoom through.
  if (AtRatio(shown.view, ratio) == AtRatio(View{}, ratio))
    return QStringLiteral("Gösterilen görünüm başlangıç görünümü: önce yakınlaşın");
  // Filled apart from choice, which a refusal at any check below leaves as it was.
  VideoChoice c;
  c.width = WholeNumber(width, 1, kZoomMaxSide);
  if (c.width < 0)
    return QStringLiteral("Genişlik 1 ile %1 arasında bir tam sayı olmalı").arg(kZoomMaxSide);
  c.height = WholeNumber(height, 1, kZoomMaxSide);
  if (c.height < 0)
    return QStringLiteral("Yükseklik 1 ile %1 arasında bir tam sayı olmalı").arg(kZoomMaxSide);
  if (!VideoSizeError(c.width, c.height, false).isEmpty())
    return QStringLiteral("H.264 yalnız çift kenarlar alır: %1x%2 olmaz")
        .arg(c.width)
        .arg(c.height);
  c.fps = WholeNumber(fps, 1, kZoomMaxFps);
  if (c.fps < 0)
    return QStringLiteral("Kare/saniye 1 ile %1 arasında bir tam sayı olmalı").arg(kZoomMaxFps);
  // The command line's number, with a decimal comma as well.
  QString t = seconds;
  // "2,5" becomes "2.5", while "1,234.5" or "1,2,3" goes to ParseReal unchanged.
  if (t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.')))
    t.replace(QLatin1Char(','), QLatin1Char('.'));
  const auto length = ParseReal(t.toStdString());
  // The negated comparison also refuses a NaN, which "<= 0" would let through.
  if (!length || !(*length > 0)) return QStringLiteral("Süre sıfırdan büyük bir sayı olmalı");
  // Needs the fps and length checked above; 10 seconds at 30 a second are 300 frames. A result of
  // 0 means the count is out of range.
  c.frames = ZoomFramesOf(*length, c.fps);
  if (c.frames == 0)
    return QStringLiteral("%1 saniye, saniyede %2 kareyle, 2 ile %3 kare arasında değil")
        .arg(seconds)
        .arg(c.fps)
        .arg(kZoomMaxFrames);
  if (file.isEmpty()) return QStringLiteral("Dosya adı boş");
  if (!IsVideoName(file)) return QStringLiteral("Dosya adı .mp4 ya da .mkv ile bitmeli");
  // An absolute name, as the dialog suggests, is kept by filePath; a bare "a.mp4" lands in folder.
  c.path = QDir(folder).filePath(file);
  Reason why = ListedNameReason(c.path);
  if (why.isEmpty()) why = TargetReason(c.path);
  // Refused here rather than once the video starts.
  if (why.isEmpty() && !QFileInfo(QFileInfo(c.path).absolutePath()).isDir())
    why = Reason(QStringLiteral("its folder does not exist"), QStringLiteral("klasörü yok"));
  // Both texts go into one arg call, so a "%2" within the file's name is not taken for a
  // placeholder.
  if (!why.isEmpty())
    return QStringLiteral("\"%1\" yazılamaz: %2")
        .arg(ShownName(QDir::toNativeSeparators(c.path)), why.turkish);
  choice = c;
  return {};
}

TVideoDialog::TVideoDialog(QWidget* owner, const PictureSettings& shown, qreal ratio,
                           Extended total, QSize screen)
    : TForm(owner), shown_(shown), ratio_(ratio), folder_(LastFolder()) {
  setObjectName(QStringLiteral("VideoDialog"));
  setWindowTitle(QStringLiteral("Yaklaşım videosu"));
  auto* grid = new QGridLayout(this);
  // The window follows its layout's size, so it grows when the hidden error line appears.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  const auto field = [&](int row, const QString& label, const char* name, const QString& text) {
    auto* caption = new QLabel(label, this);
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(QLatin1String(name));
    // The buddy lets the caption's & shortcut move the focus to its entry.
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
  };
  auto* what =
      new QLabel(QStringLiteral("Başlangıç görünümünden gösterilen görünüme bir yaklaşım"), this);
  what->setTextFormat(Qt::PlainText);
  grid->addWidget(what, 0, 0, 1, 3);
  // H.264 takes even sides.
  WidthEdit =
      field(1, QStringLiteral("&Genişlik:"), "WidthEdit", QString::number(screen.width() / 2 * 2));
  // Integer halving rounds an odd side down: 1081 gives 540 * 2 = 1080.
  HeightEdit = field(2, QStringLiteral("&Yükseklik:"), "HeightEdit",
                     QString::number(screen.height() / 2 * 2));
  SecondsEdit = field(3, QStringLiteral("&Süre (saniye):"), "SecondsEdit", QStringLiteral("10"));
  FpsEdit = field(4, QStringLiteral("&Kare/saniye:"), "FpsEdit", QStringLiteral("30"));
  const QString name = QStringLiteral("mandelbrot-%1x-%2.mp4")
                           .arg(QString::fromStdU16String(NumberText(total, u'.')))
                           .arg(shown.limit);
  FileEdit = field(5, QStringLiteral("&Dosya:"), "FileEdit", QDir(folder_).filePath(name));
  FileEdit->setMinimumWidth(360);
  ChooseBtn = new QPushButton(QStringLiteral("S&eç…"), this);
  ChooseBtn->setObjectName(QStringLiteral("ChooseBtn"));
  grid->addWidget(ChooseBtn, 5, 2);
  ErrorLabel = new QLabel(this);
  ErrorLabel->setObjectName(QStringLiteral("ErrorLabel"));
  // The line may quote a file's name: never markup.
  ErrorLabel->setTextFormat(Qt::PlainText);
  ErrorLabel->setWordWrap(true);
  QPalette red = ErrorLabel->palette();
  red.setColor(QPalette::WindowText, QColor(176, 0, 0));
  ErrorLabel->setPalette(red);
  ErrorLabel->hide();
  grid->addWidget(ErrorLabel, 6, 0, 1, 3);
  StartBtn = new QPushButton(QStringLiteral("&Başlat"), this);
  StartBtn->setObjectName(QStringLiteral("StartBtn"));
  CancelBtn = new QPushButton(QStringLiteral("Vazgeç"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(StartBtn);
  buttons->addWidget(CancelBtn);
  grid->addLayout(buttons, 7, 0, 1, 3);
  SetDefaultButton(StartBtn);
  SetCancelButton(CancelBtn);
  // StartBtn gets no such result, since it may close the dialog only after Start has accepted the
  // entries.
  SetButtonModalResult(CancelBtn, mrCancel);
  BindClick(StartBtn, [this](TObject*) { Start(); });
  BindClick(ChooseBtn, [this](TObject*) { Choose(); });
}

// Reads every entry afresh at each click, so text typed by hand and a path from Choose pass the
// same checks.
void TVideoDialog::Start() {
  const QString why =
      ReadVideoEntries(WidthEdit->text(), HeightEdit->text(), SecondsEdit->text(), FpsEdit->text(),
                       FileEdit->text(), folder_, shown_, ratio_, choice_);
  if (!why.isEmpty()) {
    ErrorLabel->setText(why + QLatin1Char('.'));
    ErrorLabel->show();
    return;
  }
  SetModalResult(mrOk);
}

// Opens at the file now entered, relative names being taken in folder_ as ReadVideoEntries does.
// Cancelling leaves the entry alone, and a picked path is not checked until Start.
void TVideoDialog::Choose() {
  const QString path = AskNameToSave(this, QStringLiteral("Videoyu kaydet"),
                                     QDir(folder_).filePath(FileEdit->text()),
                                     QStringLiteral("Video (*.mp4 *.mkv)"), QStringLiteral("mp4"));
  if (!path.isEmpty()) FileEdit->setText(path);
}

}  // namespace kd
