/*
 * Turns a picture's settings into named texts for a PNG file, and such texts back into settings.
 * The three DescribePicture overloads build on one another, each inserting its texts at a place
 * the one before has written. ReadSavedPicture goes the other way: it takes texts and size from
 * the file, has ReadPicture rebuild the settings, then adds total magnification, logical scale and
 * ratio for a picture with a view. The readers of single optional texts return nullopt both for a
 * missing text and for a bad one; only the reason, empty or filled, tells the two apart.
 */
#include "SavedPicture.h"

#include <algorithm>
#include <cmath>

#include "CLocale.h"
#include "ColourOrder.h"
#include "ExactText.h"
#include "IterationLimit.h"
#include "PictureFile.h"
#include "Real48.h"
#include "SchemeText.h"

namespace kd {

namespace {

// Gives the first match, as a pointer into texts that holds only while texts is unchanged. Readers
// call FoundTwice beforehand, so that the first is also the only one.
const std::string* Find(const TextChunks& texts, std::string_view key) {
  for (const auto& [k, v] : texts)
    if (k == key) return &v;
  return nullptr;
}

// PNG keywords may hold spaces, but Qt's writer drops keys that do.
constexpr char kPicture[] = "Picture";
constexpr char kCentre[] = "Centre";
// The Decimal texts are for people: the readers below take the exact twin of each, so a changed
// decimal text changes nothing on reading.
constexpr char kCentreDecimal[] = "CentreDecimal";
constexpr char kScale[] = "PixelsPerUnit";
constexpr char kScaleDecimal[] = "PixelsPerUnitDecimal";
constexpr char kLimit[] = "IterationLimit";
constexpr char kOrder[] = "ColourOrder";
constexpr char kC[] = "JuliaC";
constexpr char kCDecimal[] = "JuliaCDecimal";
constexpr char kTotal[] = "TotalZoom";
constexpr char kViewScale[] = "ViewPixelsPerUnit";
constexpr char kRatio[] = "DevicePixelRatio";
constexpr char kScheme[] = "ColourScheme";
constexpr char kDensity[] = "Density";
constexpr char kOffset[] = "Offset";

// A key the program reads found more than once: which is meant is not known,
// so the texts are refused, as an option given twice is.
std::optional<Reason> FoundTwice(const TextChunks& texts, std::string_view key) {
  int found = 0;
  for (const auto& kv : texts)
    found += kv.first == key;
  if (found < 2) return std::nullopt;
  const QString name = QString::fromLatin1(key.data(), qsizetype(key.size()));
  return Reason(QStringLiteral("its text %1 is found twice").arg(name),
                QStringLiteral("%1 metni iki kez var").arg(name));
}

// Says why, where it is asked.
void Tell(Reason* error, const Reason& why) {
  if (error) *error = why;
}

}  // namespace

std::string ProgramName() {
  return std::string("Kiviosa dodidu ") + KD_VERSION;
}

TextChunks DescribePicture(const PictureSettings& settings) {
  TextChunks t;
  const std::string order = ColourOrderText(settings.order);
  if (settings.julia) {
    t.emplace_back(kPicture, "Julia");
    t.emplace_back(kC, HexText(settings.cRe) + "," + HexText(settings.cIm));
    t.emplace_back(kCDecimal, DecimalText(settings.cRe) + "," + DecimalText(settings.cIm));
  } else {
    t.emplace_back(kPicture, "Mandelbrot");
  }
  // A Julia view carries its view as a Mandelbrot picture does.
  if (HasView(settings)) {
    // The readouts' imaginary part grows upwards, the view's downwards.
    const Extended re = settings.view.centerRe, im = FlippedIm(settings.view.centerIm);
    t.emplace_back(kCentre, HexText(re) + "," + HexText(im));
    t.emplace_back(kCentreDecimal, DecimalText(re) + "," + DecimalText(im));
    t.emplace_back(kScale, HexText(settings.view.pixelScale));
    t.emplace_back(kScaleDecimal, DecimalText(settings.view.pixelScale));
    t.emplace_back(kLimit, std::to_string(settings.limit));
  }
  t.emplace_back(kOrder, order);
  // Written only beside a view, because ReadPicture refuses a scheme on a Julia picture that has
  // no centre.
  if (HasView(settings) && settings.scheme) {
    t.emplace_back(kScheme, SchemeColoursText(*settings.scheme));
    t.emplace_back(kDensity, DensityText(settings.scheme->density));
    t.emplace_back(kOffset, OffsetText(settings.scheme->offset));
  }
  t.emplace_back("Software", ProgramName());
  return t;
}

TextChunks DescribePicture(const PictureSettings& settings, Extended totalZoom) {
  TextChunks t = DescribePicture(settings);
  if (HasView(settings)) {
    // The limit is written under the same HasView condition, so the search finds it and after + 1
    // is a valid place. The total lands between the limit and the colour order.
    const auto after =
        std::find_if(t.begin(), t.end(), [](const auto& kv) { return kv.first == kLimit; });
    t.insert(after + 1, {kTotal, HexText(totalZoom)});
  }
  return t;
}

TextChunks DescribePicture(const PictureSettings& settings, Extended totalZoom, Extended viewScale,
                           double ratio) {
  TextChunks t = DescribePicture(settings, totalZoom);
  // At a ratio of 1 both scales are the same, so neither text is written; ReadSavedPicture then
  // takes the file's scale as the logical one.
  if (HasView(settings) && ratio != 1) {
    const auto after =
        std::find_if(t.begin(), t.end(), [](const auto& kv) { return kv.first == kScaleDecimal; });
    // A double widens exactly: its 17 digits are the double's.
    t.insert(after + 1, {{kViewScale, HexText(viewScale)}, {kRatio, CFormatted("%.17Lg", ratio)}});
  }
  return t;
}

std::optional<Extended> ReadViewScale(const TextChunks& texts, Reason* error) {
  if (const auto twice = FoundTwice(texts, kViewScale)) {
    Tell(error, *twice);
    return std::nullopt;
  }
  const std::string* text = Find(texts, kViewScale);
  if (!text) return std::nullopt;
  const auto value = ParseReal(*text);
  // Written as !(x > 0) rather than x <= 0, so that a value that is not a number is refused too.
  if (!value || !(*value > 0)) {
    Tell(error, {QStringLiteral("its scale per logical pixel is not a positive number"),
                 QStringLiteral("mantıksal piksel başına ölçeği pozitif bir sayı değil")});
    return std::nullopt;
  }
  return value;
}

std::optional<Extended> ReadTotalZoom(const TextChunks& texts, Reason* error) {
  if (const auto twice = FoundTwice(texts, kTotal)) {
    Tell(error, *twice);
    return std::nullopt;
  }
  const std::string* text = Find(texts, kTotal);
  if (!text) return std::nullopt;
  const auto value = ParseReal(*text);
  bool held = false;
  if (value && *value >= 0) {
    try {
      // Storing rounds to the 6-byte format, so equality means nothing was lost: 1.5 comes back as
      // 1.5, while 0.1, rounded more coarsely there than in extended, does not. A value the format
      // cannot take may throw; held then stays false and the text is refused like any other bad
      // one.
      held = Real48::Store(*value) == *value;
    } catch (const std::exception&) {
    }
  }
  if (!held) {
    Tell(error, {QStringLiteral("its total magnification is not a 6-byte real"),
                 QStringLiteral("toplam yaklaşımı 6 baytlık bir gerçel sayı değil")});
    return std::nullopt;
  }
  // A total of 0 stays 0 at every zoom: no zoom gives it, none may bring it.
  if (*value == 0) {
    Tell(error,
         {QStringLiteral("its total magnification is 0"), QStringLiteral("toplam yaklaşımı 0")});
    return std::nullopt;
  }
  return *value;
}

std::optional<PictureSettings> ReadPicture(const TextChunks& texts, const PictureSettings& base,
                                           Reason* error) {
  auto fail = [&](const char* english, const char* turkish) -> std::optional<PictureSettings> {
    Tell(error, {QString::fromUtf8(english), QString::fromUtf8(turkish)});
    return std::nullopt;
  };
  // Starts from base, so whatever the texts do not set, the size among it, stays as the caller
  // gave it.
  PictureSettings settings = base;
  // These are the keys this function reads itself. The total, the logical scale and the ratio are
  // checked for doubles by their own readers.
  for (const char* key :
       {kPicture, kCentre, kScale, kLimit, kOrder, kC, kScheme, kDensity, kOffset})
    if (const auto twice = FoundTwice(texts, key)) {
      Tell(error, *twice);
      return std::nullopt;
    }
  const std::string* kind = Find(texts, kPicture);
  if (!kind)
    return fail("it carries no view of this program", "bu programın bir görünümünü taşımıyor");
  const std::string* order = Find(texts, kOrder);
  const auto colours = order ? ParseColourOrder(*order) : std::nullopt;
  if (!colours)
    return fail("its colour order is missing or not 1, 2 or 3",
                "renk sırası eksik ya da 1, 2 veya 3 değil");
  settings.order = *colours;
  // A colour scheme: its palette, and the density and offset it was drawn with.
  const std::string* schemeText = Find(texts, kScheme);
  const std::string* densityText = Find(texts, kDensity);
  const std::string* offsetText = Find(texts, kOffset);
  // Without this a scheme in base would survive into a picture whose texts name none.
  settings.scheme.reset();
  if (schemeText) {
    SchemeFault fault = SchemeFault::None;
    auto scheme = ParseSchemeColours(*schemeText, &fault);
    // A scheme may come without these two: a missing density means the automatic one, a missing
    // offset 0. A text that is there but does not parse leaves the optional empty and becomes a
    // fault below.
    const auto density = densityText ? ParseDensity(*densityText) : kAutoDensity;
    const auto offset = offsetText ? ParseOffset(*offsetText) : 0;
    // Looked at only when the colours parsed, so a fault in the colours keeps its own reason. If
    // density and offset are both bad, the offset is the one reported.
    if (scheme && !density) fault = SchemeFault::BadDensity;
    if (scheme && !offset) fault = SchemeFault::BadOffset;
    // The dereferences below rest on this test: ParseSchemeColours must set a fault whenever it
    // returns no scheme.
    if (fault != SchemeFault::None) {
      const char* what = fault == SchemeFault::BadDensity  ? "density"
                         : fault == SchemeFault::BadOffset ? "offset"
                                                           : "colour scheme";
      const char* neyi = fault == SchemeFault::BadDensity  ? "yoğunluğu"
                         : fault == SchemeFault::BadOffset ? "kayması"
                                                           : "renk şeması";
      Tell(error,
           {QStringLiteral("its %1 %2")
                .arg(QLatin1String(what), QString::fromStdString(SchemeFaultText(fault, false))),
            QStringLiteral("%1 %2").arg(QString::fromUtf8(neyi),
                                        QString::fromStdString(SchemeFaultText(fault, true)))});
      return std::nullopt;
    }
    scheme->density = *density;
    scheme->offset = *offset;
    settings.scheme = std::move(*scheme);
  } else if (densityText || offsetText) {
    return fail("its density or offset has no colour scheme",
                "yoğunluğu ya da kayması bir renk şeması olmadan verilmiş");
  }
  if (*kind == "Julia") {
    // A Julia view carries a centre, as a Mandelbrot picture does; the
    // detail picture, the square -2..2 at its own limit, none.
    settings.juliaView = Find(texts, kCentre) != nullptr;
    if (settings.scheme && !settings.juliaView)
      return fail("its Julia picture carries a colour scheme",
                  "Julia resmi bir renk şeması taşıyor");
    const std::string* c = Find(texts, kC);
    const auto value = c ? ParseComplex(*c) : std::nullopt;
    if (!value)
      return fail("its Julia c is missing or not two numbers",
                  "Julia c'si eksik ya da iki sayı değil");
    settings.julia = true;
    // c is taken as written, with no flip, just as DescribePicture writes it; only the centre's
    // imaginary part changes sign.
    settings.cRe = value->first;
    settings.cIm = value->second;
    // The detail picture ends here: its view and limit stay those of base, and any scale or limit
    // among the texts is not looked at.
    if (!settings.juliaView) return settings;
  } else if (*kind != "Mandelbrot") {
    return fail("its picture is neither Mandelbrot nor Julia", "resmi ne Mandelbrot ne de Julia");
  } else {
    settings.julia = false;
    settings.juliaView = false;
  }
  const std::string* centre = Find(texts, kCentre);
  const auto c = centre ? ParseComplex(*centre) : std::nullopt;
  const std::string* scaleText = Find(texts, kScale);
  // 0 stands for a missing text and for one that does not parse; the test for a positive scale
  // below refuses both.
  Extended scale = 0;
  if (scaleText)
    if (const auto v = ParseReal(*scaleText)) scale = *v;
  const std::string* limitText = Find(texts, kLimit);
  std::optional<std::int32_t> limit;
  if (limitText) limit = ParseInteger(std::u16string(limitText->begin(), limitText->end()));
  if (!c)
    return fail("its centre is missing or not two numbers", "merkezi eksik ya da iki sayı değil");
  if (!(scale > 0))
    return fail("its scale is missing or not a positive number",
                "ölçeği eksik ya da pozitif bir sayı değil");
  // 8 is the lowest limit accepted; 7 is refused.
  if (!limit || *limit < 8)
    return fail("its iteration limit is missing or below 8",
                "yineleme sınırı eksik ya da 8'den küçük");
  // Flips the imaginary part back, undoing the flip in DescribePicture: a centre written with +0.5
  // becomes -0.5 in the view.
  settings.view = {c->first, FlippedIm(c->second), scale};
  settings.limit = *limit;
  return settings;
}

namespace {

// The ratio a picture saved at device pixels gives beside its scale: a
// positive number; without one, what the two scales say.
std::optional<double> ReadRatio(const TextChunks& texts, Extended deviceScale, Extended viewScale,
                                Reason* error) {
  if (const auto twice = FoundTwice(texts, kRatio)) {
    Tell(error, *twice);
    return std::nullopt;
  }
  const std::string* text = Find(texts, kRatio);
  // Both scales count pixels per unit, so their quotient is the ratio: 200 device pixels against
  // 100 logical ones give 2. The caller passes a viewScale that ReadViewScale has found positive,
  // so nothing is divided by 0.
  if (!text) return double(deviceScale / viewScale);
  const auto value = ParseReal(*text);
  // The finite test is made on the double, since an extended number can be finite and still lie
  // beyond double's range.
  if (!value || !(*value > 0) || !std::isfinite(double(*value))) {
    Tell(error, {QStringLiteral("its device pixel ratio is not a positive number"),
                 QStringLiteral("aygıt piksel oranı pozitif bir sayı değil")});
    return std::nullopt;
  }
  return double(*value);
}

}  // namespace

std::optional<SavedPicture> ReadSavedPicture(const QString& path, SavedPictureFault* fault,
                                             Reason* reason) {
  auto fail = [&](SavedPictureFault f, const Reason& why) -> std::optional<SavedPicture> {
    if (fault) *fault = f;
    Tell(reason, why);
    return std::nullopt;
  };
  auto noView = [&](const Reason& why) { return fail(SavedPictureFault::NoView, why); };
  TextChunks texts;
  QSize size;
  Reason why;
  // Only a failure here counts as Unreadable; every later one means the PNG was read but its texts
  // give no usable view.
  if (!ReadPng(path, texts, size, why)) return fail(SavedPictureFault::Unreadable, why);
  PictureSettings base;
  base.width = size.width();
  base.height = size.height();
  Reason error;
  const auto settings = ReadPicture(texts, base, &error);
  if (!settings) return noView(error);
  SavedPicture picture{*settings};
  // A picture without a view keeps the defaults of viewScale, ratio and total, and its texts for
  // those are not read.
  if (!HasView(*settings)) return picture;
  const auto total = ReadTotalZoom(texts, &error);
  // No total and no reason means the file carries none, which is allowed; it is worked out further
  // down. The test works because error is still empty after a successful ReadPicture, which writes
  // it only on failure.
  if (!total && !error.isEmpty()) return noView(error);
  picture.viewScale = settings->view.pixelScale;
  // The ratio is read only when a logical scale is present; a ratio text alone is ignored and the
  // ratio stays 1.
  if (const auto logical = ReadViewScale(texts, &error)) {
    picture.viewScale = *logical;
    const auto ratio = ReadRatio(texts, settings->view.pixelScale, *logical, &error);
    if (!ratio) return noView(error);
    picture.ratio = *ratio;
  } else if (!error.isEmpty()) {
    return noView(error);
  }
  try {
    // The implied total comes from the logical scale, not the file's, so the same view saved at 1
    // or 2 device pixels per logical one gives the same total. Only this calculation needs the
    // catches below: a scale too large or too small for the total becomes a reason instead of an
    // exception for the caller.
    picture.total = total ? *total : ImpliedTotalZoom(picture.viewScale);
  } catch (const FloatingPointOverflow&) {
    return noView({QStringLiteral("its scale is beyond what the total magnification holds"),
                   QStringLiteral("ölçeği toplam yaklaşımın tutabileceğinin ötesinde")});
  } catch (const FloatingPointUnderflow&) {
    return noView({QStringLiteral("its scale is below what the total magnification holds"),
                   QStringLiteral("ölçeği toplam yaklaşımın tutabileceğinin altında")});
  }
  return picture;
}

}  // namespace kd
