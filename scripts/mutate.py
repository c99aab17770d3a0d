#!/usr/bin/env python3
"""Mutation check of the arithmetic and of the files' guards: makes one small
change at a time in a copy of the tree, builds it, runs the suites and reports
whether any test failed. A change no test notices is either equivalent (say why) or a
blind spot of the suite.

  scripts/mutate.py [--work DIR] [--only NAME ...] [--list] [--timeout S]

A suite that runs past its time is a hang, reported as such: it is no catch.

Not part of the suite: it takes about a minute a change.
"""
import argparse, os, re, shutil, subprocess, sys, time

# name, file, text, replacement, what it is
MUTATIONS = [
    ("julia-step-order", "render/Iteration.h", "(x * x - y * y) + cRe", "(x * x + cRe) - y * y", ""),
    ("julia-im-two", "render/Iteration.h", "((x * 2) * y) + cIm", "(x * (2 * y)) + cIm", "equivalent: times 2 is exact"),
    ("julia-im-after", "render/Iteration.h", "((x * 2) * y) + cIm", "((x * y) * 2) + cIm", "equivalent: times 2 is exact"),
    ("julia-m-swap", "render/Iteration.h", "x * x + y * y;", "y * y + x * x;", "equivalent: a+b is b+a"),
    ("julia-escape-equal", "render/Iteration.h", "return threshold > m;", "return threshold >= m;", ""),
    ("julia-start-tested", "render/Iteration.h", "  int k = 0;\n  for (;;) {\n",
     "  int k = 0;\n  if (!(threshold > x * x + y * y)) return 0;\n  for (;;) {\n", ""),
    ("julia-one-more", "render/Iteration.h", "if (++k == limit) return k;", "if (k++ == limit) return k;", ""),
    ("mandel-step-order", "render/Iteration.h", "((zr * zr) + cRe) - (zi * zi)", "((zr * zr) - (zi * zi)) + cRe", ""),
    ("mandel-im-after", "render/Iteration.h", "((zr * 2) * zi) + cIm", "((zr * zi) * 2) + cIm", "equivalent: times 2 is exact"),
    ("mandel-m-swap", "render/Iteration.h", "(tr * tr) + (ti * ti) < threshold", "(ti * ti) + (tr * tr) < threshold", "equivalent: a+b is b+a"),
    ("mandel-escape-equal-2d", "render/Iteration.h", "(tr * tr) + (ti * ti) < threshold", "(tr * tr) + (ti * ti) <= threshold", ""),
    ("mandel-escape-equal-1d", "render/Iteration.h", "return zr * zr < threshold;", "return zr * zr <= threshold;", ""),
    ("mandel-axis-near", "render/Iteration.h", "if (cIm == 0) {", "if (__builtin_fabsl(cIm) < 1e-30L) {", ""),
    ("mandel-axis-never", "render/Iteration.h", "if (cIm == 0) {", "if (false) {", "equivalent: the shortcut only saves time"),
    ("repeat-real-only", "render/Iteration.h", "return zr == savedRe && zi == savedIm;", "return zr == savedRe;", "wrong only for an orbit whose real part alone repeats exactly and that escapes later: none is known"),
    ("repeat-save-every-stride", "render/Iteration.h", "saveAt += (n / 8 / kRepeatStride + 1) * kRepeatStride;", "saveAt += kRepeatStride;", "equivalent: only when a cycle is found"),
    ("threshold-formula", "render/Iteration.cpp", "return base * base;", "return base * 0 + (3.0L + 2.0L * std::sqrt(2.0L));", "equivalent: the same extended number, as the threshold test pins"),
    ("threshold-pow", "render/Iteration.cpp", "return base * base;", "return std::pow(base, 2.0L);", "equivalent if pow is exact for squares"),
    ("zoom-out-reciprocal", "render/View.h", "v.pixelScale / Extended(factor)", "v.pixelScale * (1.0L / Extended(factor))", ""),
    ("zoom-in-swap", "render/View.h", "Extended(factor) * v.pixelScale", "v.pixelScale * Extended(factor)", "equivalent: a*b is b*a"),
    ("zoom-in-new-scale", "render/View.h", "return {ViewRe(v, X - w / 2), ViewIm(v, Y - h / 2), Extended(factor) * v.pixelScale};",
     "const Extended s = Extended(factor) * v.pixelScale;\n  return {Extended(X - w / 2) / s * Extended(factor) + v.centerRe, Extended(Y - h / 2) / s * Extended(factor) + v.centerIm, s};", ""),
    ("view-re-reciprocal", "render/View.h", "return Extended(x) / v.pixelScale + v.centerRe;", "return Extended(x) * (1.0L / v.pixelScale) + v.centerRe;", ""),
    ("view-im-reciprocal", "render/View.h", "return Extended(y) / v.pixelScale + v.centerIm;", "return Extended(y) * (1.0L / v.pixelScale) + v.centerIm;", ""),
    ("point-re-reciprocal", "render/View.h", "return Extended(X - w / 2) / v.pixelScale + v.centerRe;", "return Extended(X - w / 2) * (1.0L / v.pixelScale) + v.centerRe;", ""),
    ("point-im-reciprocal", "render/View.h", "return Extended(h / 2 - Y) / v.pixelScale - v.centerIm;", "return Extended(h / 2 - Y) * (1.0L / v.pixelScale) - v.centerIm;", ""),
    ("point-im-negated", "render/View.h", "return Extended(h / 2 - Y) / v.pixelScale - v.centerIm;", "return -(Extended(Y - h / 2) / v.pixelScale + v.centerIm);", "equivalent: rounding to nearest is symmetric"),
    ("julia-x0-reciprocal", "render/View.h", "return Extended(col) / (Extended(w) * 0.25L) + (-2.0L);", "return Extended(col) * (4.0L / Extended(w)) + (-2.0L);", ""),
    ("julia-x0-minus", "render/View.h", "return Extended(col) / (Extended(w) * 0.25L) + (-2.0L);", "return Extended(col) / (Extended(w) * 0.25L) - 2.0L;", "equivalent: a + (-b) is a - b"),
    ("julia-x0-centred", "render/View.h", "return Extended(col) / (Extended(w) * 0.25L) + (-2.0L);", "return (Extended(col) - Extended(w) * 0.5L) / (Extended(w) * 0.25L);", ""),
    ("julia-y0-reciprocal", "render/View.h", "return 2.0L - Extended(row) / (Extended(h) * 0.25L);", "return 2.0L - Extended(row) * (4.0L / Extended(h));", ""),
    ("julia-y0-quarter", "render/View.h", "return 2.0L - Extended(row) / (Extended(h) * 0.25L);", "return 2.0L - Extended(row) / (Extended(h) / 4.0L);", "equivalent: a quarter is exact"),
    ("ramp-band1-up", "render/Colours.cpp", "if (n <= q - 1) return", "if (n <= q) return", ""),
    ("ramp-band1-down", "render/Colours.cpp", "if (n <= q - 1) return", "if (n <= q - 2) return", ""),
    ("ramp-band2-up", "render/Colours.cpp", "if (n <= h - 1) {", "if (n <= h) {", "equivalent: band 2 clamps to cyan at h, band 3's colour there"),
    ("ramp-band2-down", "render/Colours.cpp", "if (n <= h - 1) {", "if (n <= h - 2) {", ""),
    ("ramp-no-clamp", "render/Colours.cpp", "if (r > 255) r = 255;", "", ""),
    ("ramp-divisor", "render/Colours.cpp", "RoundDiv(255 * (std::int64_t(n) - h), h)", "RoundDiv(255 * (std::int64_t(n) - h), h - 1)", ""),
    ("preview-band1", "render/Colours.cpp", "if (k <= 3) return", "if (k <= 4) return", ""),
    ("preview-band2", "render/Colours.cpp", "  if (k <= 7) {\n    const int v = 85", "  if (k <= 8) {\n    const int v = 85", ""),
    ("preview-factor", "render/Colours.cpp", "31.87L", "31.88L", ""),
    ("detail-band1", "render/Colours.cpp", "if (k <= 7) return {255, RoundScaled", "if (k <= 8) return {255, RoundScaled", ""),
    ("detail-band2", "render/Colours.cpp", "if (k <= 15) {", "if (k <= 16) {", ""),
    ("detail-factor1", "render/Colours.cpp", "return {255, RoundScaled(k, 36.42L), 0};", "return {255, RoundScaled(k, 36.43L), 0};", "equivalent: the same eight rounded values"),
    ("detail-factor2", "render/Colours.cpp", "RoundScaled(k - 8, 36.42L)", "RoundScaled(k - 8, 36.43L)", "equivalent: the same eight rounded values"),
    ("detail-factor3", "render/Colours.cpp", "15.93L", "15.94L", ""),
    ("ramp-lround", "render/Colours.cpp", "std::lrint(Extended(n) * factor)", "std::lround(Extended(n) * factor)", "equivalent: no product is a tie"),
    ("ramp-halves-up", "render/Colours.h", "(twice == b && (q & 1))", "twice == b", ""),
    ("order-gbr", "render/Colours.h", "r = v.third, g = v.first, b = v.second;", "r = v.third, g = v.second, b = v.first;", ""),
    ("mirror-always", "render/Drawing.cpp", "mirror && view.centerIm == 0 && halfH > 1", "mirror && view.centerIm == view.centerIm && halfH > 1", ""),
    ("odd-width-centre", "render/Picture.cpp", "const int halfW = w / 2;", "const int halfW = (w + 1) / 2;", ""),
    ("odd-height-rows", "render/Picture.cpp", "return {w, 2 * halfH, split.pieces, h % 2,", "return {w, 2 * halfH, split.pieces, 0,", ""),
    ("julia-rows-h", "render/Drawing.cpp", "for (int row = 0; row <= h; ++row)\n    out[row] = Colour(", "for (int row = 0; row < h; ++row)\n    out[row] = Colour(", "equivalent: row h is discarded"),
    ("real48-ties", "render/Real48.cpp", "bits - whole >= 0.5L", "bits - whole > 0.5L", ""),
    ("real48-underflow", "render/Real48.cpp", "if (r < std::ldexp(1.0L, -128)) return 0;", "if (r <= std::ldexp(1.0L, -128)) return 0;", ""),
    ("total-out-reciprocal", "explorer/Explorer.cpp", "Extended(total) / Extended(p)", "Extended(total) * (1.0L / Extended(p))", "equivalent: a 40-bit total over p is never near enough a 40-bit halfway point for 64-bit rounding to cross it"),
    ("total-in-swap", "explorer/Explorer.cpp", "Extended(total) * Extended(p)", "Extended(p) * Extended(total)", "equivalent: a*b is b*a"),
    # The paired kernel: its x87 code, its C++ twin and the orbits' bookkeeping.
    ("pair-x87-sub-order", "render/Orbits.cpp", '"fsubp %%st, %%st(1)\\n\\t"', '"fsubrp %%st, %%st(1)\\n\\t"', ""),
    ("pair-x87-nan-inside", "render/Orbits.cpp", '"andb %[ordered], %[in0]\\n\\t"', '"orb $0, %[in0]\\n\\t"', ""),
    ("pair-x87-equal-inside", "render/Orbits.cpp", '"setb %[in0]\\n\\t"', '"setbe %[in0]\\n\\t"', ""),
    ("pair-x87-threshold-for-cre", "render/Orbits.cpp", '"fadd %%st(5), %%st\\n\\t"\n      "fsubp %%st, %%st(3)\\n\\t"', '"fadd %%st(6), %%st\\n\\t"\n      "fsubp %%st, %%st(3)\\n\\t"', ""),
    ("pair-plain-order", "render/Orbits.cpp", "zr0 = (re0 + p.cRe) - im0;", "zr0 = (re0 - im0) + p.cRe;", ""),
    ("pair-plain-equal", "render/Orbits.cpp", "in1 = re1 + im1 < p.threshold;", "in1 = re1 + im1 <= p.threshold;", ""),
    ("pair-count-off-by-one", "render/Orbits.cpp", "return int(done + passes - 1);", "return int(done + passes);", ""),
    ("pair-limit-early", "render/Orbits.cpp", "return repeated || done > limit;", "return repeated || done >= limit;", ""),
    ("pair-plain-repeat-real-only", "render/Orbits.cpp", "again0 = zr0 == p.savedRe[0] && zi0 == p.savedIm[0];", "again0 = zr0 == p.savedRe[0];", ""),
    ("pair-x87-repeat-real-only", "render/Orbits.cpp", '"fucomip %%st(2), %%st\\n\\t"\n      "sete %[ordered]\\n\\t"\n      "andb %[ordered], %[again0]\\n\\t"', '"fucomip %%st(2), %%st\\n\\t"', ""),
    ("pair-x87-look-less-often", "render/Orbits.cpp", '"testl $15, %[done]\\n\\t"', '"testl $31, %[done]\\n\\t"', "equivalent: a cycle is found later, not otherwise"),
    ("pair-alone-passes", "render/Orbits.cpp", "orbit[k] = {i, PairPasses::Entered(n)};", "orbit[k] = {i, PairPasses::Entered(n + 1)};", ""),
    ("pair-empty-slot-stale", "render/Orbits.cpp", "pair.zr[k] = pair.zr[other], pair.zi[k] = pair.zi[other], pair.ci[k] = pair.ci[other];", "(void)other;", "equivalent: an empty slot only ends runs early"),
    ("preview-limit", "render/Iteration.h", "kPreviewLimit = 16;", "kPreviewLimit = 15;", ""),
    ("detail-limit", "render/Iteration.h", "kDetailLimit = 32;", "kDetailLimit = 31;", ""),
    # Files: what is refused, bounded and stopped.
    ("file-target-unchecked", "files/PictureFile.cpp", "  if (Reason why = TargetReason(file.fileName()); !why.isEmpty()) return why;\n", "", ""),
    ("file-dangling-followed", "files/PictureFile.cpp", "    return {QStringLiteral(\"it is a symbolic link to nothing\"),\n            QStringLiteral(\"bu hiçbir şeye varmayan bir simgesel bağ\")};", "    return {};", ""),
    ("file-stop-before-rename", "files/PictureFile.cpp", "if (why.isEmpty() && progress.stop && progress.stop->load())", "if (false)", ""),
    ("file-stop-between-rows", "files/PngFile.cpp", "    if (progress.stop && progress.stop->load(std::memory_order_relaxed)) return PngStopped();\n    rows(y, row.data());", "    rows(y, row.data());", ""),
    ("file-read-opens-anything", "files/PictureFile.cpp", "  if (!S_ISREG(st.st_mode)) {\n    error = KindReason(st.st_mode);\n    return Descriptor(-1);\n  }\n  // And again once open", "  // And again once open", "equivalent in what is seen: the kind is looked at again once open; only opening a device that acts when opened (a tape rewinds) tells, and the tests make only null devices"),
    ("file-read-blocks", "files/PictureFile.cpp", "O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC", "O_RDONLY | O_NOCTTY | O_CLOEXEC", "equivalent while the kind is looked at first: only a swap in between would block"),
    ("file-size-unbounded", "app/RenderCommand.cpp", "if (!parser.isSet(size) && (settings.width > kMaxSide", "if (false && (settings.width > kMaxSide", ""),
    ("file-fsize-signal", "app/RenderCommand.cpp", "  signal(SIGXFSZ, SIG_IGN);\n", "", ""),
    ("file-crc-unchecked", "files/PngFile.cpp", "if (Get32(stored) != std::uint32_t(crc))", "if (false)", ""),
    ("file-text-count", "files/PngFile.cpp", "texts.size() == kPngMaxTexts", "texts.size() == kPngMaxTexts + 1", ""),
    ("file-key-twice", "files/SavedPicture.cpp", "  if (found < 2) return std::nullopt;", "  if (found < 3) return std::nullopt;", ""),
    ("file-option-twice", "app/CommandOptions.cpp", "    if (given > 1) return", "    if (given > 2) return", ""),
    ("png-paeth-ties", "files/PngFile.cpp", "(pa <= pb && pa <= pc) ? a[i]", "(pa < pb && pa <= pc) ? a[i]", "equivalent: pa == pb with a != b means c is halfway, so pc is 0 and c is taken either way"),
    ("png-average-rounding", "files/PngFile.cpp", "x[i] - ((a[i] + b[i]) >> 1)", "x[i] - ((a[i] + b[i] + 1) >> 1)", ""),
    ("png-first-pixel-up", "files/PngFile.cpp", "f[3][i] = std::uint8_t(x[i] - (b[i] >> 1));", "f[3][i] = std::uint8_t(x[i] - b[i]);", ""),
    ("file-size-dollar", "app/CommandOptions.cpp", "QRegularExpression::anchoredPattern(QStringLiteral(\"([0-9]{1,5})x([0-9]{1,5})\"))", "QStringLiteral(\"^([0-9]{1,5})x([0-9]{1,5})$\")", ""),
    # History: new steps, its capacity, a stopped drawing, the first step.
    ("history-keeps-steps-ahead", "explorer/ViewHistory.h", "    steps_.resize(current_ + 1);\n", "", ""),
    ("history-capacity-shown", "explorer/ViewHistory.h", "      if (shown_ != kNone) shown_ = shown_ == 0 ? kNone : shown_ - 1;\n", "", ""),
    ("history-shown-not-marked", "windows/MainUnit.cpp", "  f.State.Shown(settings.limit, settings.order);\n", "", ""),
    ("history-stop-keeps-new-view", "explorer/Explorer.cpp", "if (const ViewStep* shown = history_.BackToShown()) Store(shown->view, shown->total);", "history_.BackToShown();", ""),
    ("history-opened-first-step", "explorer/Explorer.cpp", "  history_.Reset({view, total});\n", "", ""),
    ("history-opened-adds", "explorer/Explorer.cpp", "  history_.Reset({view, total});\n", "  history_.Add({view, total});\n", ""),
    # Copy and paste.
    ("copy-view-being-drawn", "windows/MainUnit.cpp", "ViewLine(ShownPicture.view, ShownPicture.limit", "ViewLine(State.CurrentView(), ShownPicture.limit", ""),
    ("copy-field-limit", "windows/MainUnit.cpp", "ViewLine(ShownPicture.view, ShownPicture.limit", "ViewLine(ShownPicture.view, IterationLimit(ToU16(EditBox->InnerEdit->text()))", ""),
    ("copy-in-a-text-field", "windows/MainUnit.cpp", "if (TextFieldHasFocus() || Image->Picture().isNull()) return;", "if (Image->Picture().isNull()) return;", "equivalent: a focused text field takes Ctrl+C as its own shortcut override before the window's action sees it"),
    ("copy-zero-sign", "texts/ExactText.cpp", "  if (value == 0) return \"0\";\n  std::string text", "  std::string text", ""),
    ("copy-16-digits", "texts/ExactText.cpp", "std::string text = CFormatted(\"%.15Lg\", value);", "std::string text = CFormatted(\"%.16Lg\", value);", ""),
    ("copy-20-digits", "texts/ExactText.cpp", "if (ParseReal(text) != value) text = CFormatted(\"%.21Lg\", value);", "if (ParseReal(text) != value) text = CFormatted(\"%.20Lg\", value);", ""),
    ("copy-always-21", "texts/ExactText.cpp", "if (ParseReal(text) != value) text = CFormatted(", "text = CFormatted(", ""),
    ("paste-lower-exponent", "texts/ViewLine.cpp", "text[k - 1] != 'E' && text[k - 1] != 'e'", "text[k - 1] != 'E'", ""),
    ("paste-scale-zero", "texts/ViewLine.cpp", "      if (!s || !(*s > 0)) return bad(\"pozitif bir sayı değil\");", "      if (!s || *s < 0) return bad(\"pozitif bir sayı değil\");", ""),
    ("paste-scale-twice", "texts/ViewLine.cpp", "      if (v.scale) return fail(\"--scale iki kez verilmiş\");\n", "", ""),
    ("paste-quote-cut-at-40", "texts/ViewLine.cpp", "if (word.size() <= kQuotedBytes) return", "if (word.size() < kQuotedBytes) return", ""),
    ("paste-text-bound-at", "texts/ViewLine.cpp", "if (Characters(whole) > kViewTextLimit)", "if (Characters(whole) >= kViewTextLimit)", ""),
    ("paste-text-bound-bytes", "texts/ViewLine.cpp", "if (Characters(whole) > kViewTextLimit)", "if (whole.size() + 0 * Characters(whole) > kViewTextLimit)", ""),
    ("paste-count-shortcut-early", "texts/ViewLine.cpp", "if (text.size() > 4 * kViewTextLimit) return text.size();", "if (text.size() > 2 * kViewTextLimit) return text.size();", ""),
    ("paste-clipboard-cut-in-units", "windows/MainUnit.cpp", "    text.truncate(end);", "    text.truncate(qsizetype(kViewTextLimit) + 1);", ""),
    ("paste-mixed-separators", "texts/ViewLine.cpp", "    if (text.find('.') != std::string::npos) return std::nullopt;\n", "", ""),
    ("paste-im-upwards", "explorer/Explorer.cpp", "view.centerIm = FlippedIm(named.im);", "view.centerIm = named.im;", ""),
    ("total-implied-underflow", "render/Real48.cpp", "  if (total == 0) throw FloatingPointUnderflow();\n", "", ""),
    ("total-file-zero", "files/SavedPicture.cpp", "  if (*value == 0) {", "  if (false) {", ""),
    ("total-file-implied-underflow", "files/SavedPicture.cpp", "  } catch (const FloatingPointUnderflow&) {\n    return noView(", "  } catch (const std::bad_alloc&) {\n    return noView(", ""),
    ("paste-scale-total-underflow", "texts/ViewLine.cpp", "      } catch (const FloatingPointUnderflow&) {\n        return bad(\"toplam yaklaşımın tutabileceğinin altında\");\n      }\n", "      }\n", ""),
    ("paste-keeps-total", "explorer/Explorer.cpp", "    total = ImpliedTotalZoom(view.pixelScale);\n", "", ""),
    # Opening a saved picture.
    ("open-device-scale", "files/SavedPicture.cpp", "    picture.viewScale = *logical;\n", "", ""),
    ("open-limit-not-shown", "windows/MainUnit.cpp", "  EditBox->InnerEdit->setText(QString::number(picture.limit));\n", "", ""),
    ("open-order-not-set", "windows/MainUnit.cpp", "  OrderButton(*this, picture.order)->setChecked(true);\n  if (!Activated())", "  if (!Activated())", ""),
    ("open-total-implied", "files/SavedPicture.cpp", "picture.total = total ? *total : ImpliedTotalZoom(picture.viewScale);", "picture.total = ImpliedTotalZoom(picture.viewScale);", ""),
    ("open-folder-forgotten", "windows/MainUnit.cpp", "  RememberFolder(path);\n  // The limit as the field takes it", "  // The limit as the field takes it", ""),
    ("open-julia-key-twice", "files/SavedPicture.cpp", "{kPicture, kCentre, kScale, kLimit, kOrder, kC, kScheme, kDensity, kOffset}", "{kPicture, kCentre, kScale, kLimit, kOrder, kScheme, kDensity, kOffset}", ""),
    ("open-limit-seven", "files/SavedPicture.cpp", "if (!limit || *limit < 8)\n    return fail", "if (!limit || *limit < 7)\n    return fail", ""),
    ("open-ratio-not-from-scales", "files/SavedPicture.cpp", "if (!text) return double(deviceScale / viewScale);", "if (!text) return deviceScale / viewScale > 0 ? 1.0 : 0.0;", ""),
    ("open-ratio-twice", "files/SavedPicture.cpp", "if (const auto twice = FoundTwice(texts, kRatio)) {", "if (const auto twice = FoundTwice(texts, kC)) {", ""),
    ("open-ratio-infinite", "files/SavedPicture.cpp", " || !std::isfinite(double(*value))) {", ") {", ""),
    ("open-picture-other-kind", "files/SavedPicture.cpp", "  } else if (*kind != \"Mandelbrot\") {\n    return fail(", "  } else if (false) {\n    return fail(", ""),
    # HiDPI: device pixels drawn, saved, read back.
    # Panning by keys.
    ("pan-rows-upwards", "render/View.h", "return {ViewRe(v, dx), ViewIm(v, dy), v.pixelScale};", "return {ViewRe(v, dx), ViewIm(v, -dy), v.pixelScale};", ""),
    ("pan-not-a-step", "explorer/Explorer.cpp", "  RefuseUnfit(view);\n  Go(view, total_);", "  RefuseUnfit(view);\n  Store(view, total_);", ""),
    ("pan-unfit-taken", "explorer/Explorer.cpp", "  RefuseUnfit(view);\n  Go(view, total_);", "  Go(view, total_);", ""),
    ("pan-half-picture", "windows/MainUnit.cpp", "dx = quartersX * (Image->width() / 4)", "dx = quartersX * (Image->width() / 2)", ""),
    # The full-screen picture.
    ("full-drag-follows-not", "windows/FullPicture.cpp", "Pan(-moved.x(), -moved.y());", "Pan(moved.x(), -moved.y());", ""),
    ("full-wheel-main-size", "windows/FullPicture.cpp", "State().ZoomAbout(at.x(), at.y(), Image->width(), Image->height(), p, in);", "State().ZoomAbout(at.x(), at.y(), 400, 320, p, in);", ""),
    ("full-device-scale", "windows/PictureDrawing.cpp", "return {view.centerRe, view.centerIm, view.pixelScale * Extended(ratio)};", "return {view.centerRe, view.centerIm, view.pixelScale * Extended(ratio > 0 ? 1 : 0)};", ""),
    ("full-click-pans", "windows/FullPicture.cpp", "    if (moved.isNull()) {", "    if (false) {", ""),
    ("full-back-draws-not", "windows/FullPicture.cpp", "  if (!ShowsCurrent()) {\n    Image->move(0, 0);\n    Draw();", "  if (false) {\n    Image->move(0, 0);\n    Draw();", ""),
    ("full-left-not-drawn", "windows/MainUnit.cpp", "if (!Busy() && !ShowsSelected(ShownPicture)) DrawBtnClick(nullptr);", "(void)0;", ""),
    ("full-readout-hidden", "windows/FullPicture.cpp", "  Status->adjustSize();\n  Status->show();\n", "  Status->adjustSize();\n", ""),
    ("full-readout-not-on-move", "windows/FullPicture.cpp", "  ShowPoint(at);\n}", "}", ""),
    ("full-readout-point-separator", "windows/FullPicture.cpp", "CoordinateText(re, im, DecimalSeparator())", "CoordinateText(re, im)", ""),
    ("full-wheel-out-zooms-in", "windows/FullPicture.cpp", "        State().ZoomAbout(at.x(), at.y(), Image->width(), Image->height(), p, in);", "        State().ZoomAbout(at.x(), at.y(), Image->width(), Image->height(), p, true);", ""),
    ("full-wheel-out-about-centre", "windows/FullPicture.cpp", "        State().ZoomAbout(at.x(), at.y(), Image->width(), Image->height(), p, in);", "        if (in) State().ZoomAbout(at.x(), at.y(), Image->width(), Image->height(), p, in);\n        else State().ZoomOut(p);", ""),
    ("full-wheel-out-ignored", "windows/FullPicture.cpp", "wheelRest_ >= 120 || wheelRest_ <= -120", "wheelRest_ >= 120 || wheelRest_ < -120", ""),
    ("full-pan-left-goes-right", "windows/FullPicture.cpp", "[this] { Pan(-(Image->width() / 4), 0); }", "[this] { Pan(Image->width() / 4, 0); }", ""),
    ("full-pan-left-half", "windows/FullPicture.cpp", "[this] { Pan(-(Image->width() / 4), 0); }", "[this] { Pan(-(Image->width() / 2), 0); }", ""),
    ("full-saved-total-kept", "windows/FullPicture.cpp", "  ShownTotal = State().TotalZoom();\n", "", ""),
    ("full-back-keeps-fields", "windows/FullPicture.cpp", "  StepSettings(step);\n", "", ""),
    ("full-drag-picture-mirrored", "windows/FullPicture.cpp", "Image->move(dragFrom_ + at - pressedAt_)", "Image->move(dragFrom_ - at + pressedAt_)", ""),
    ("full-drag-picture-still", "windows/FullPicture.cpp", "    Image->move(dragFrom_ + at - pressedAt_);\n", "", ""),
    ("full-second-drag-from-rest", "windows/FullPicture.cpp", "  dragFrom_ = Image->pos();\n", "  dragFrom_ = QPoint();\n", ""),
    ("full-stopped-drag-stays-shifted", "windows/FullPicture.cpp", "current again.\n  Image->move(0, 0);\n", "current again.\n", ""),
    ("full-stopped-drag-keeps-view", "windows/FullPicture.cpp", "\n  if (!Image->Picture().isNull()) State().Stopped();\n}", "\n  if (Image->Picture().isNull()) State().Stopped();\n}", ""),
    ("full-gauge-not-shown", "windows/FullPicture.cpp", "    Gauge->show();\n", "", ""),
    ("full-gauge-stays", "windows/FullPicture.cpp", "  drawing_ = false;\n  Gauge->hide();\n  levelShown_ = -1;", "  drawing_ = false;\n  levelShown_ = -1;", ""),
    ("full-gauge-max", "windows/FullPicture.cpp", "Gauge->SetMaxValue(settings.width - 1);", "Gauge->SetMaxValue(settings.width);", ""),
    ("levels-recompute-coarse", "render/CoarseToFine.cpp", "for (int Y = coarser ? s : 0; Y < h_; Y += coarser ? 2 * s : s) {", "for (int Y = coarser * 0; Y < h_; Y += s) {", ""),
    ("levels-skip-rows", "render/CoarseToFine.cpp", "for (int Y = coarser ? s : 0; Y < h_; Y += coarser ? 2 * s : s) {", "for (int Y = coarser ? s : 0; Y < h_; Y += 2 * s) {", ""),
    ("levels-mirror-from-below", "render/CoarseToFine.cpp", "if (pixels_.mirror >= 0 && m < Y && InLevel(level, X, m)) continue;", "if (pixels_.mirror >= 0 && m > Y && InLevel(level, X, m)) continue;", ""),
    ("levels-mirror-odd-height", "render/Picture.cpp", "view.centerIm == 0 ? 2 * (h / 2) : -1", "view.centerIm == 0 ? h : -1", ""),
    ("levels-hide-partly-seen", "render/CoarseToFine.h", "bx + 8 <= x1 && by + 8 <= y1", "bx < x1 && by < y1", ""),
    ("levels-coarse-as-final", "windows/FullPicture.cpp", "if (done == kCoarseLevels && !strips_) return Finish();", "if (done >= kCoarseLevels - 1 && !strips_) return Finish();", ""),
    ("levels-shown-anchor-row", "windows/FullPicture.cpp", "counts[std::size_t(j) * std::size_t(s) * std::size_t(w) +", "counts[std::size_t(j) * std::size_t(w) +", ""),
    ("levels-shown-old-scheme", "windows/FullPicture.cpp", "  colours.scheme = Scheme();\n  std::vector<Colour> pixels;", "  std::vector<Colour> pixels;", ""),
    ("fulljulia-mandelbrot-plane", "windows/FullPicture.cpp", "      IsJulia() ? JuliaViewPlane(", "      false ? JuliaViewPlane(", ""),
    ("fulljulia-main-history", "windows/FullPicture.cpp", "  return julia_ ? julia_->state : main_.State;", "  return main_.State;", ""),
    ("fulljulia-focus-to-main", "windows/FullPicture.cpp", "  opener_->activateWindow();", "  main_.activateWindow();", ""),
    ("fulljulia-start-field-limit", "windows/MainUnit.cpp", "  julia.limit = kDetailLimit;", "  julia.limit = SelectedLimit();", ""),
    ("fulljulia-square-width", "windows/MainUnit.cpp", "TFullPicture::DetailSquare(std::min(size.width(), size.height()))", "TFullPicture::DetailSquare(size.width() + 1)", ""),
    ("fulljulia-limit-halved-not", "windows/FullPicture.cpp", "doubled ? 2 * l : l / 2", "doubled ? 2 * l : l", ""),
    ("fulljulia-step-limit-kept", "windows/FullPicture.cpp", "  if (step->limit) julia_->limit = *step->limit;\n", "", ""),
    ("fulljulia-j-anywhere", "windows/MainUnit.cpp", "  if (PageControl->currentWidget() != TabSheet2 ||\n      !Box->rect().contains(Box->mapFromGlobal(QCursor::pos())))\n    return;", "  if (PageControl->currentWidget() != TabSheet2) return;", ""),
    ("fulljulia-paste-julia-window", "windows/MainUnit.cpp", "    ShowFullJulia(this, view);\n    return true;", "    OpenJulia(view.cRe, view.cIm, view.order);\n    return false;", ""),
    ("fulljulia-saved-as-mandelbrot", "windows/FullPicture.cpp", "         if (!IsJulia())\n           return SaveMandelbrotPicture(", "         if (true)\n           return SaveMandelbrotPicture(", ""),
    ("fulljulia-copied-mandelbrot-line", "windows/FullPicture.cpp", "             IsJulia()  ? (s.scheme", "             false  ? (s.scheme", ""),
    ("fulljulia-paste-taken", "windows/FullPicture.cpp", "         if (IsJulia()) return Say(QString::fromStdString(NoPasteOnJulia()));\n", "", ""),
    ("drag-readout-unmoved", "windows/FullPicture.cpp", "const View view = dragging_ ? DraggedView(at) : State().CurrentView();", "const View view = State().CurrentView();", ""),
    ("drag-strips-not-drawn", "windows/FullPicture.cpp", "      if (!Image->Picture().isNull()) Start(DraggedView(at), true, ImageRect());", "", ""),
    ("drag-strips-unmoved-view", "windows/FullPicture.cpp", "Start(DraggedView(at), true, ImageRect())", "Start(State().CurrentView(), true, ImageRect())", ""),
    ("full-save-during-drawing-silent", "windows/FullPicture.cpp", "if (drawing_) return Say(QString::fromStdString(StillDrawing()) + QLatin1Char('.'));", "if (drawing_) return;", ""),
    ("full-save-during-drawing-stops", "windows/FullPicture.cpp", "if (drawing_) return Say(QString::fromStdString(StillDrawing()) + QLatin1Char('.'));", "if (drawing_) return stop_ = true, Say(QString::fromStdString(StillDrawing()) + QLatin1Char('.'));", ""),
    ("full-save-during-drawing-unchecked", "windows/FullPicture.cpp", "if (drawing_) return Say(QString::fromStdString(StillDrawing()) + QLatin1Char('.'));", "if (false) return Say(QString::fromStdString(StillDrawing()) + QLatin1Char('.'));", ""),
    ("full-readout-of-the-old-view", "windows/FullPicture.cpp", "drawn now.\n  if (pointer_) ShowPoint(*pointer_);\n", "drawn now.\n", ""),
    ("hidpi-saved-logical-scale", "windows/MainUnit.cpp", "device.view.pixelScale = shown.view.pixelScale * Extended(ratio);", "device.view.pixelScale = shown.view.pixelScale;", ""),
    ("hidpi-device-size", "windows/PictureDrawing.cpp", "DrawPictureAt(d, columns, DeviceSize(d.target, d.target->size()),", "DrawPictureAt(d, columns, d.target->size(),", ""),
    # The PNG reader at its bounds.
    ("png-text-bound-inflated", "files/PngFile.cpp", "if (value.size() + produced > limit) {", "if (value.size() + produced >= limit) {", ""),
    ("png-text-bound-plain", "files/PngFile.cpp", "if (data.size() - at > room) return TextsTooLong();", "if (data.size() - at >= room) return TextsTooLong();", ""),
    ("png-text-bound-plain-past", "files/PngFile.cpp", "if (data.size() - at > room) return TextsTooLong();", "if (data.size() - at > room + 1) return TextsTooLong();", ""),
    ("png-interlace-refused", "files/PngFile.cpp", "data[12] > 1)", "data[12] > 0)", ""),
    ("png-after-stream", "files/PngFile.cpp", "return result == Z_STREAM_END && z.avail_in == 0;", "return result == Z_STREAM_END;", ""),
    ("png-keyword-80", "files/PngFile.cpp", "if (n == 0 || n > 79 ||", "if (n == 0 || n > 80 ||", ""),
    ("png-two-headers", "files/PngFile.cpp", "      if (seenHeader) return damaged(\"it has two headers\", \"iki başlığı var\");\n", "", ""),
    ("png-filter-method", "files/PngFile.cpp", "data[10] != 0 ||", "data[10] > 1 ||", ""),
    # The PNG reader's kinds of picture: each whole picture read, each palette rule kept.
    ("png-grey-below-8-refused", "files/PngFile.cpp", "(colour == 0 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16))", "(colour == 0 && (depth == 8 || depth == 16))", ""),
    ("png-palette-below-8-refused", "files/PngFile.cpp", "(colour == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8))", "(colour == 3 && depth == 8)", ""),
    ("png-palette-16-bits", "files/PngFile.cpp", "(colour == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8))", "(colour == 3 && (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16))", ""),
    ("png-grey-alpha-refused", "files/PngFile.cpp", "((colour == 2 || colour == 4 || colour == 6) &&", "((colour == 2 || colour == 6) &&", ""),
    ("png-grey-alpha-any-depth", "files/PngFile.cpp", "((colour == 2 || colour == 4 || colour == 6) && (depth == 8 || depth == 16))", "((colour == 2 || colour == 6) && (depth == 8 || depth == 16)) || colour == 4", ""),
    ("png-grey-alpha-one-channel", "files/PngFile.cpp", "channels[7] = {1, 0, 3, 1, 2, 0, 4};", "channels[7] = {1, 0, 3, 1, 1, 0, 4};", ""),
    ("png-bits-floor", "files/PngFile.cpp", "(pw * bits + 7) / 8", "pw * bits / 8", ""),
    ("png-bits-whole-bytes", "files/PngFile.cpp", "(pw * bits + 7) / 8", "pw * ((bits + 7) / 8)", ""),
    ("png-interlace-as-plain", "files/PngFile.cpp", "if (!h.interlaced) return rows(w, height);", "if (true) return rows(w, height);", ""),
    ("png-adam7-last-pass", "files/PngFile.cpp", "x0[7] = {0, 4, 0, 2, 0, 1, 0}", "x0[7] = {0, 4, 0, 2, 0, 1, 1}", ""),
    ("png-adam7-pass-rows", "files/PngFile.cpp", "dy[7] = {8, 8, 8, 4, 4, 2, 2}", "dy[7] = {8, 8, 8, 4, 4, 2, 1}", ""),
    ("png-palette-grey-alpha", "files/PngFile.cpp", "header.colour == 0 || header.colour == 4 ||", "header.colour == 0 ||", ""),
    ("png-palette-after-data", "files/PngFile.cpp", "if (palette || data != Before ||", "if (palette ||", ""),
    ("png-palette-empty", "files/PngFile.cpp", "(length == 0 || length > 768", "(length > 768", ""),
    ("png-palette-depth-bound", "files/PngFile.cpp", "1u << header.depth : 256u", "256u : 256u", ""),
    ("png-itxt-method", "files/PngFile.cpp", "data[at] > 1 || data[at + 1] != 0)", "data[at] > 1)", ""),
    # The PNG writer's bytes.
    ("png-level", "files/PngFile.cpp", "constexpr int kLevel = 2;", "constexpr int kLevel = 3;", ""),
    ("png-strategy", "files/PngFile.cpp", "kLevel, Z_DEFLATED, 15, 8, Z_FILTERED)", "kLevel, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY)", "equivalent: at level 2 zlib deflates with its fast matcher, which does not look at the strategy (only the lazy one of levels 4 to 9 does)"),
    ("png-no-paeth", "files/PngFile.cpp", "std::min_element(sums, sums + 5)", "std::min_element(sums, sums + 4)", ""),
    ("png-unsigned-sum", "files/PngFile.cpp", "sum += unsigned(std::abs(int(std::int8_t(f[i]))));", "sum += f[i];", ""),
    ("png-idat-size", "files/PngFile.cpp", "idat(1 << 18)", "idat(1 << 17)", "equivalent: one deflate call gives out at most about one row of 16384 pixels, 48 KiB, so no chunk ends elsewhere"),
    ("png-idat-small", "files/PngFile.cpp", "idat(1 << 18)", "idat(1 << 14)", ""),
    # Targets: the look just before the rename.
    ("file-target-before-rename", "files/PictureFile.cpp", "  if (why.isEmpty()) why = TargetReason(file.fileName());\n", "", ""),
    # render's options.
    ("render-size-tall", "app/CommandOptions.cpp", "w > maxSide || h > maxSide)", "w > maxSide)", ""),
    ("render-size-zero-height", "app/CommandOptions.cpp", "if (w < 1 || h < 1 || w > maxSide", "if (w < 1 || w > maxSide", ""),
    ("render-from-side-bound", "app/RenderCommand.cpp", "(settings.width > kMaxSide || settings.height > kMaxSide)", "(settings.width >= kMaxSide || settings.height > kMaxSide)", ""),
    ("render-from-height-bound", "app/RenderCommand.cpp", "(settings.width > kMaxSide || settings.height > kMaxSide)", "(settings.width > kMaxSide)", ""),
    ("render-from-julia-options", "app/RenderCommand.cpp", "if (settings.julia && !settings.juliaView && parser.isSet(*o))", "if (parser.isSet(julia) && parser.isSet(*o))", ""),
    ("render-from-total", "app/RenderCommand.cpp", "    return DescribePicture(settings, saved->total);", "    return DescribePicture(settings, ImpliedTotalZoom(settings.view.pixelScale));", ""),
    ("render-from-logical-view", "app/RenderCommand.cpp", "    if (saved->ratio != 1)\n      return DescribePicture(settings, saved->total, saved->viewScale, saved->ratio);\n", "", ""),
    ("render-fit-one-quotient", "app/RenderCommand.cpp", "return x * n / d; };", "return x * (n / d); };", ""),
    ("render-fit-reciprocal", "app/RenderCommand.cpp", "return x * n / d; };", "return x * n * (1 / d); };", ""),
    ("render-fit-tie-by-height", "app/RenderCommand.cpp", "std::int64_t(w) * h0 <= std::int64_t(h) * w0", "std::int64_t(w) * h0 < std::int64_t(h) * w0", ""),
    ("render-fit-larger-side", "app/RenderCommand.cpp", "std::int64_t(w) * h0 <= std::int64_t(h) * w0", "std::int64_t(w) * h0 >= std::int64_t(h) * w0", ""),
    ("render-fit-total-kept", "app/RenderCommand.cpp", "  request.saved->total = total;\n", "", ""),
    ("render-fit-logical-kept", "app/RenderCommand.cpp", "  request.saved->viewScale = viewScale;\n", "", ""),
    ("render-fit-same-side-computed", "app/RenderCommand.cpp", "  if (n == d) return true;\n", "", "equivalent for the rows' scales: x * n / n gives x back unless the product's rounding and the quotient's meet, which needs n far from a power of two and a deep significand"),
    # The pair kernel.
    ("pair-plain-no-pass", "render/Orbits.cpp", "  do {\n    const Extended re0", "  if (passes > 0) do {\n    const Extended re0", ""),
    ("pair-alone-past-limit", "render/Orbits.cpp", "const int alone = std::min(limit, kAloneSteps);", "const int alone = kAloneSteps;", ""),
    ("pair-x87-ci-of-orbit-0", "render/Orbits.cpp", '"fldt 80(%[p])\\n\\t"', '"fldt 64(%[p])\\n\\t"', ""),
    ("pair-ended-pass-uncounted", "render/Orbits.cpp", "ran = run.passes + (ended ? 1 : 0);", "ran = run.passes + (ended ? 0 : 0);", ""),
    ("pair-repeat-ignored", "render/Orbits.cpp", "return repeated || done > limit;", "return done > limit;", "equivalent: a repeat only saves time; the orbit then runs to its limit inside"),
    # The counts at the largest limit, and the stop there.
    ("pair-passes-int", "render/Orbits.h", "  long long done;    // passes", "  int done;    // passes", ""),
    ("pair-save-at-int", "render/Orbits.h", "  long long saveAt;  // the pass", "  int saveAt;  // the pass", ""),
    ("pair-x87-unsigned", "render/Orbits.cpp", '"jl 1b\\n"', '"jb 1b\\n"', ""),
    ("pair-stop-ignored", "render/Orbits.cpp", "&& !stopped(ran)) {", "&& (stopped(ran) || true)) {", ""),
    ("pair-axis-in-the-pair", "render/Orbits.cpp", "      if (cIm[i] == 0) {\n        counts[i]", "      if (false) {\n        counts[i]", "equivalent: on the axis z_im stays a zero, and the 2D step gives the 1D one's values"),
    # The certified kernel: the bound's terms, what it proves, the counts and the stop.
    ("cert-no-square", "render/CertifiedBound-inl.h", "return MulAdd(e, MulAdd(e, grow, growth), q);", "return MulAdd(e, MulAdd(e, grow - grow, growth), q);", ""),
    ("cert-growth-once", "render/CertifiedOrbits.h", "kMagScale = 2 * (1 + 0x1p-43);", "kMagScale = 1.5 * (1 + 0x1p-43);", ""),
    ("cert-no-double-rounding", "render/CertifiedOrbits.h", "kSquareTerm = 5 * (kX87Unit + kDoubleUnit)", "kSquareTerm = 5 * kX87Unit", ""),
    ("cert-square-term-small", "render/CertifiedOrbits.h", "kSquareTerm = 5 * (kX87Unit + kDoubleUnit)", "kSquareTerm = 2 * (kX87Unit + kDoubleUnit)", ""),
    ("cert-no-c-rounding", "render/CertifiedOrbits.h", "return (dc + (T::kX87Unit + T::kDoubleUnit) * (2 * Abs(cr) + Abs(ci)))", "return (dc + 0 * (2 * Abs(cr) + Abs(ci)))", ""),
    ("cert-c-rounding-once", "render/CertifiedOrbits.h", "T::kDoubleUnit) * (2 * Abs(cr) + Abs(ci))", "T::kDoubleUnit) * (Abs(cr) + Abs(ci))", ""),
    ("cert-no-dc", "render/CertifiedOrbits.h", "return (dc + (T::kX87Unit", "return (0 * dc + (T::kX87Unit", ""),
    ("cert-test-without-e", "render/CertifiedBound-inl.h", "return MulAdd(e, twiceGrow, growth);", "return growth;", ""),
    ("cert-lower-without-e", "render/CertifiedBound-inl.h", "const V narrow = Max(root * shrink - e, zero);", "const V narrow = Max(root * shrink, zero);", ""),
    ("cert-radius-above", "render/CertifiedOrbits.cpp", "Extended(r) * Extended(r) * (1 + 0x1p-48L) <= threshold", "Extended(r) * Extended(r) * (1 - 0x1p-40L) <= threshold", "equivalent: the radius starts from the double root and only shrinks, and the inside test's own growth margin of 2^-43 keeps an iterate at the root's double from being proved inside"),
    ("cert-radius-at", "render/CertifiedOrbits.cpp", "Extended(r) * Extended(r) * (1 + 0x1p-48L) <= threshold", "Extended(r) * Extended(r) <= threshold", "equivalent unless a double iterate lies within 2^-48 of the threshold's root with a bound that small, which none of the tests' orbits does"),
    ("cert-outside-count", "render/CertifiedOrbits.cpp", "hn::IfThenElse(out, steps - one,", "hn::IfThenElse(out, steps,", ""),
    ("cert-first-steps-count", "render/CertifiedOrbits.cpp", "int(endAt[lane]) - 1 : certified::kUnproven", "int(endAt[lane]) : certified::kUnproven", ""),
    ("cert-refill-steps", "render/CertifiedOrbits.cpp", "    g.steps[lane] = first;", "    g.steps[lane] = 0;", ""),
    ("cert-repeat-bound-ignored", "render/CertifiedOrbits.cpp", "hn::Le(s.e, hn::Load(d, g.savedE))", "hn::Le(zero, hn::Load(d, g.savedE))", "wrong only where the double orbit repeats exactly on a repelling cycle while its bound still proves the tests at the second look, 128 steps on: the bound grows by the cycle's multiplier, and the exact cycle the tests have (c = -2 with a tiny imaginary part: 2, 2, 2) repels fourfold a step, so the bound fails within about 30 steps and the x87 kernel counts the point; caught while the looks came every 16 steps"),
    ("cert-trial-worst-ignored", "render/CertifiedOrbits.cpp", "hn::Lt(TestValue(s.peak, s.worst, twiceGrow), twiceRadius)", "hn::Lt(zero, twiceRadius)", "wrong only for a trial disc that leaves the radius on the way and comes back inside the saved one: inside the set |z| stays below 2, far from the radius 2.414, which a disc reaches only after growing fifty-fold"),
    ("cert-trial-apart-ignored", "render/CertifiedBound-inl.h", "return MulAdd(apart, grow, e + floor) * grow;", "return (e + floor) * grow;", ""),
    ("cert-trial-width-zero", "render/CertifiedOrbits.h", "kTrialWidth = 0x1p-7;", "kTrialWidth = 0;", "equivalent: trial discs as wide as the bound prove less, later, not otherwise"),
    ("cert-no-stop-inside", "render/CertifiedOrbits.cpp", "      if (StopAsked(job.stop, sinceStop)) return;\n      sinceStop = 0;\n", "      sinceStop = 0;\n", ""),
    ("cert-stop-ignored", "render/CertifiedOrbits.cpp", "      if (StopAsked(job.stop, sinceStop)) return;\n", "      StopAsked(job.stop, sinceStop);\n", ""),
    # A kernel that never ends: the step watch stops it and the check fails.
    ("cert-second-group-steps", "render/CertifiedOrbits.cpp", "limit - hn::Load(d, lanesB.steps)", "limit - hn::Load(d, lanesA.steps)", ""),
    ("cert-written-after-stop", "render/CertifiedOrbits.cpp", "    ColumnCounts(cRe, rest, left, limit, threshold, stop, restCounts, Kernel::Paired);\n    if (stop && stop->load(std::memory_order_relaxed)) return;\n", "    ColumnCounts(cRe, rest, left, limit, threshold, stop, restCounts, Kernel::Paired);\n", ""),
    ("cert-axis-in-the-kernel", "render/CertifiedOrbits.cpp", "if ((im == 0 && cIm[i] == 0) || limit < 1) continue;", "if (limit < 1) continue;", "equivalent: on the axis the 2D x87 step gives the 1D one's values, and the bound proves the 2D test"),
    ("cert-compact-later", "render/CertifiedOrbits.cpp", "running <= int(lanes)) {", "running < int(lanes)) {", "equivalent: the second group is dropped a refill later, not otherwise"),
    # The choice between the vectors and the x87 kernel: only the time depends on it.
    ("shadow-split-lost", "render/CertifiedBound-inl.h", "MulSub(u, v, p) + (p - pg)) + crLo;", "MulSub(u, v, p)) + crLo;", ""),
    ("shadow-c-low-lost", "render/CertifiedBound-inl.h", "MulSub(u, v, p) + (p - pg)) + crLo;", "MulSub(u, v, p) + (p - pg)) + (crLo - crLo);", ""),
    ("shadow-cross-lost", "render/CertifiedBound-inl.h", "MulAdd(re, imLo, MulAdd(reLo, im, MulSub(re, im, q) + (q - qg)))", "MulAdd(re, imLo, MulSub(re, im, q) + (q - qg))", ""),
    ("shadow-carry-lost", "render/CertifiedBound-inl.h", "  re = highRe + carryRe;\n", "  re = highRe;\n", ""),
    ("shadow-square-term-small", "render/CertifiedOrbits.h", "kShadowSquareTerm = 5 * kX87Unit", "kShadowSquareTerm = 1 * kX87Unit", ""),
    ("shadow-no-c-rounding", "render/CertifiedOrbits.h", "return (dc + T::kX87Unit * (2 * Abs(cr) + Abs(ci)))", "return (dc + 0 * (2 * Abs(cr) + Abs(ci)))", ""),
    ("shadow-no-dc", "render/CertifiedOrbits.h", "return (dc + T::kX87Unit * (2", "return (0 * dc + T::kX87Unit * (2", "equivalent: the low half holds the rest of c exactly unless c lies below 2^-49, and then what it leaves is below 2^-102, inside kShadowRound"),
    ("shadow-own-rounding-zero", "render/CertifiedOrbits.h", "kShadowRound = 0x1p-88;", "kShadowRound = 0;", ""),
    ("shadow-growth-floor-small", "render/CertifiedOrbits.h", "kShadowMagFloor = 0x1p-46;", "kShadowMagFloor = 0x1p-489;", ""),
    ("shadow-outside-without-low", "render/CertifiedOrbits.cpp", "const V e = kShadow ? s.e + lowHalf : s.e;", "const V e = kShadow ? s.e + zero * lowHalf : s.e;", "equivalent where it is asked: a test is proven failed only near |s| = 2.41, where the narrowing by 2^-45 is wider than the low half's 2^-48"),
    ("shadow-repeat-high-only", "render/CertifiedOrbits.cpp", "      if constexpr (kShadow)\n        same =", "      if constexpr (false)\n        same =", "wrong only for a shadow orbit whose high halves alone return exactly, with no larger a bound, and that escapes later: none is known"),
    ("shadow-never-after", "render/CertifiedOrbits.cpp", "if (result[i] != kUnproven || !(Abs(ci[j]) < T::kShadowReach)) continue;", "if (true) continue;", ""),
    ("shadow-alone-with-doubles", "render/CertifiedOrbits.cpp", "    if (shadow == ShadowOrbits::Alone)\n      std::fill(found, found + points, kUnproven);\n    else\n", "", ""),
    ("skip-after-more", "render/CertifiedOrbits.h", "return run_ >= kAfter && ++turn_ % kShare != 0;", "return run_ > kAfter && ++turn_ % kShare != 0;", ""),
    ("skip-every-one", "render/CertifiedOrbits.h", "return run_ >= kAfter && ++turn_ % kShare != 0;", "return run_ >= kAfter;", ""),
    ("skip-proven-kept", "render/CertifiedOrbits.h", "void Ended(bool proven) { run_ = proven ? 0 : run_ + 1; }", "void Ended(bool proven) { run_ = proven ? run_ : run_ + 1; }", ""),
    ("skip-ends-reversed", "render/CertifiedOrbits.cpp", "skip.Ended(g.count[lane] != certified::kUnproven);", "skip.Ended(g.count[lane] == certified::kUnproven);", ""),
    ("cert-trial-peak-latest", "render/CertifiedOrbits.cpp", "s.peak = hn::Max(s.peak, s.growth);", "s.peak = s.growth;", "equivalent: an orbit that comes back into its saved disc never went beyond |z| = 2, where it would have escaped, so the growth stays below the radius's all along"),
    ("cert-trial-largest-latest", "render/CertifiedOrbits.cpp", "s.worst = hn::Max(s.worst, s.trial);", "s.worst = s.trial;", "wrong only for a trial bound that grows past 0.2 near |z| = 2 on the way and shrinks back into the saved disc: none of the tests' orbits does"),
    ("trial-cost-strict", "render/CertifiedOrbits.cpp", "pays_ = saved_ >= kCost * steps_;", "pays_ = saved_ > kCost * steps_;", ""),
    ("trial-memory-uncapped", "render/CertifiedOrbits.cpp", "const double keep = std::min(0.5, kMemory * tally.steps / std::max(steps_, 1.0));", "const double keep = 0.5;", ""),
    ("trial-empty-sample-lost", "render/CertifiedOrbits.cpp", "if (!pays_) since_ = kSampleGap - 1;", "", ""),
    ("trial-saved-dropped", "render/CertifiedOrbits.cpp", "job.tally->saved += job.limit - g.steps[lane];", "job.tally->saved += 0;", ""),
    ("trial-never-measured", "render/CertifiedOrbits.cpp", "discs == TrialDiscs::Always || (discs == TrialDiscs::Measured && trials.Next());", "discs == TrialDiscs::Always;", ""),
    ("growth-estimate-narrow", "render/CertifiedOrbits.h", "kMagScaleEstimate = 2 * (1 + 0x1p-12);", "kMagScaleEstimate = 2 * (1 + 0x1p-16);", ""),
    ("growth-estimate-wide", "render/CertifiedOrbits.h", "kMagScaleEstimate = 2 * (1 + 0x1p-12);", "kMagScaleEstimate = 2 * (1 + 0x1p-8);", ""),
    ("growth-estimate-no-floor", "render/CertifiedOrbits.cpp", "_mm512_rsqrt14_pd(hn::Max(mag2, hn::Set(d, T::kTiny)).raw)", "_mm512_rsqrt14_pd(mag2.raw)", ""),
    ("choice-limit-kept", "render/CertifiedOrbits.cpp", "  if (limit != limit_) {\n    *this = KernelChoice{};", "  if (limit != limit_) {\n    limit_ = limit;", ""),
    ("choice-pays-reversed", "render/CertifiedOrbits.cpp", "return vectorSeconds_ * pairPoints_ <= share * pairSeconds_ * vectorPoints_;", "return vectorSeconds_ * pairPoints_ >= share * pairSeconds_ * vectorPoints_;", ""),
    ("choice-turns-back-at-once", "render/CertifiedOrbits.cpp", "const double share = gap_ == 0 ? 1 : kTurnShare;", "const double share = 1;", ""),
    ("choice-margin-both-ways", "render/CertifiedOrbits.cpp", "const double share = gap_ == 0 ? 1 : kTurnShare;", "const double share = kTurnShare;", ""),
    ("choice-no-memory", "render/CertifiedOrbits.cpp", "vectorSeconds_ = vectorSeconds_ / 2 + vectorSeconds;", "vectorSeconds_ = vectorSeconds;", ""),
    ("choice-gap-unbounded", "render/CertifiedOrbits.cpp", "gap_ = gap_ == 0 ? 1 : std::min(kMaxGap, 2 * gap_);", "gap_ = gap_ == 0 ? 1 : 2 * gap_;", ""),
    ("choice-check-gap-kept", "render/CertifiedOrbits.cpp", "std::min(kCheckGap, 2 * checkGap_) : 1;", "std::min(kCheckGap, 2 * checkGap_) : checkGap_;", ""),
    ("choice-sample-all", "render/CertifiedOrbits.cpp", "return i % std::max(2, count / kSamplePoints) == 0;", "return i % std::max(1, count / kSamplePoints) == 0;", ""),
    ("choice-paired-part-lost", "render/CertifiedOrbits.cpp", "      result[pairedAt[j]] = restCounts[j];\n", "      result[pairedAt[j]] = kUnproven;\n", ""),
    ("choice-paired-part-twice", "render/CertifiedOrbits.cpp", "if (result[i] == kUnproven && KernelChoice::ToVectors(plan, i, count)) {", "if (result[i] == kUnproven) {", "equivalent: the x87 kernel's part is counted twice, the same both times"),
    ("choice-pair-chunk-ignores-stop", "render/CertifiedOrbits.cpp", "    if (stop && stop->load(std::memory_order_relaxed)) return;\n  }\n}\n\nstd::vector", "  }\n}\n\nstd::vector", "equivalent: each chunk's kernel looks at the stop itself before a count"),
    ("burst-finishes-each", "windows/FullPicture.cpp", "  // The view reached by the steps taken: the drawing under way stops, this one starts.\n  StopDrawing(false);", "  if (levels_ && drawing_) Finish();\n  StopDrawing(false);", "a drawing cut by a step shown as if exact"),
    ("full-stop-keeps-the-view-drawn", "windows/FullPicture.cpp", "[this] { StopDrawing(drawing_); }", "[this] { StopDrawing(false); }", ""),
    ("burst-leave-waits", "windows/FullPicture.cpp", "  hide();\n  // The keyboard goes back", "  if (!drawing_) hide();\n  // The keyboard goes back", ""),
    ("burst-main-nests", "windows/MainUnit.cpp", "  // Never one drawing inside another.\n  if (Busy()) {", "  // Never one drawing inside another.\n  if (stopDrawing_) {", ""),
    ("burst-main-queue-kept", "windows/MainUnit.cpp", "  afterDrawing_ = nullptr;\n  if (stopDrawing_) *stopDrawing_ = true;", "  if (stopDrawing_) *stopDrawing_ = true;", ""),
    ("pool-no-cap", "render/ColumnJob.cpp", "    wanted = std::min(wanted, Cores());", "", ""),
    ("field-keeps-the-keyboard", "windows/MainUnit.cpp", "  if (TextFieldHasFocus()) setFocus(Qt::MouseFocusReason);", "", ""),
    ("readout-of-the-old-view", "windows/MainUnit.cpp", "  if (!Status->PanelText(0).isEmpty()) ShowPointerNumber();", "", ""),
    ("save-during-drawing-says-nothing", "windows/MainUnit.cpp", "    Status->SetPanelText(1, QString::fromStdString(StillDrawing()) + QLatin1Char('.'));", "", ""),
    ("zoom-t-order", "zoom/ZoomPath.cpp", "(Extended(k) * L) / Extended(n)", "Extended(k) * (L / Extended(n))", ""),
    ("zoom-ln-terms", "zoom/ZoomPath.cpp", "for (int j = 15; j >= 0; --j)", "for (int j = 14; j >= 0; --j)", "equivalent for the pinned zooms: the term dropped, w^16/33 with w at most 0.04, lies below the last place"),
    ("zoom-exp-terms", "zoom/ZoomPath.cpp", "for (int i = 17; i >= 1; --i)", "for (int i = 15; i >= 1; --i)", "equivalent for the pinned zooms: the terms dropped, below f^16/16! with f at most 0.35, lie below the last place"),
    ("zoom-exp-one-ln2", "zoom/ZoomPath.cpp", "(t - j * kZoomLn2Hi) - j * kZoomLn2Lo", "t - j * kZoomLn2", ""),
    ("zoom-about-a", "zoom/ZoomPath.cpp", "const Extended p = b + u / sB;", "const Extended p = a + u / sA;", ""),
    ("zoom-double", "zoom/ZoomPath.cpp", "  return p - u / s;", "  return double(p) - double(u) / double(s);", ""),
    ("zoom-pan-order", "zoom/ZoomPath.cpp", "((b.centerIm - a.centerIm) * Extended(k)) / Extended(n)", "(b.centerIm - a.centerIm) * (Extended(k) / Extended(n))", ""),
    ("zoom-last-computed", "zoom/ZoomPath.cpp", "  if (k >= n) return b;\n", "", ""),
    ("zoom-keeps-any-frame", "zoom/ZoomFrames.cpp", "return found && SameFrame(*found, frame);", "return found.has_value();", ""),
    ("zoom-keeps-no-frame", "zoom/ZoomFrames.cpp", "if (!IsZoomFrame(path, frame)) {", "if (true) {", ""),
    ('zoom-density-per-frame', 'zoom/ZoomFrames.cpp', '  if (frame.scheme && frame.scheme->density == kAutoDensity)\n    frame.scheme->density =', '  if (frame.scheme && frame.scheme->density == kAutoDensity)\n    (void)', ""),
    ('zoom-density-last-end', 'zoom/ZoomFrames.cpp', 'ZoomFrameSettings(zoom, end == 0 ? 0 : zoom.path.frames - 1)', 'ZoomFrameSettings(zoom, end == 0 ? 0 : zoom.path.frames - 2)', ""),
    ('zoom-density-from-last', 'zoom/ZoomFrames.cpp', 'zoom.firstDensity = found[0];', 'zoom.firstDensity = found[1];', ""),
    ('zoom-keeps-other-scheme', 'zoom/ZoomFrames.cpp', 'a.scheme == b.scheme &&', 'a.scheme.has_value() == b.scheme.has_value() &&', ""),
    ('zoom-keeps-any-colours', 'zoom/ZoomFrames.cpp', 'a.scheme == b.scheme &&', '', ""),
    ('zoom-assemble-first-density', 'zoom/ZoomFrames.cpp', '    found.picture.scheme->density = kAutoDensity;\n', '', ""),
    ('zoom-assemble-end-scheme', 'zoom/ZoomFrames.cpp', ' ||\n      b->height != a->height || undensed(b->scheme) != undensed(a->scheme))', ' ||\n      b->height != a->height || (false && undensed(b->scheme) != undensed(a->scheme)))', ""),
    ('zoom-video-unsettled', 'zoom/ZoomVideo.cpp', '  if (!SettleZoomDensity(zoom, progress)) return PngStopped();\n', '', ""),
    ('zoom-frames-unsettled', 'zoom/ZoomFrames.cpp', '  if (!SettleZoomDensity(zoom, progress)) return PngStopped();\n', '', ""),
    ('scheme-order-allowed', 'app/CommandOptions.cpp', 'if (orderGiven && scheme) return', 'if (orderGiven && scheme && false) return', ""),
    ('zoom-no-scheme', 'app/ZoomCommand.cpp', '    why = ReadScheme(parser, colours, density, offset, parser.isSet(order), picture.scheme);', '    why = ReadScheme(parser, colours, density, offset, parser.isSet(order), picture.scheme), picture.scheme.reset();', ""),
    ("zoom-frame-no-total", "zoom/ZoomFrames.cpp", "return DescribePicture(frame, ImpliedTotalZoom(frame.view.pixelScale));", "return DescribePicture(frame);", ""),
    ("zoom-folder-gap-unseen", "zoom/ZoomFrames.cpp", "    if (numbers[std::size_t(k)] != k)\n", "    if (false)\n", ""),
    ("zoom-folder-middle-unchecked", "zoom/ZoomFrames.cpp", "for (int k = 1; k + 1 < frames; ++k)", "for (int k = 1; k + 1 < 1; ++k)", ""),
    ("zoom-ffv1-yuv", "zoom/ZoomVideo.cpp", "lossless ? AV_PIX_FMT_0RGB32 : AV_PIX_FMT_YUV420P", "lossless ? AV_PIX_FMT_YUV444P : AV_PIX_FMT_YUV420P", ""),
    ("zoom-video-drops-the-last", "zoom/ZoomVideo.cpp", "  for (int k = 0; k < frames; ++k) {\n    if (!DrawZoomFrame", "  for (int k = 0; k + 1 < frames; ++k) {\n    if (!DrawZoomFrame", ""),
    ("zoom-range-from-zero", "app/ZoomCommand.cpp", "    request.first = first;", "    request.first = 0;", ""),
    ("zoom-video-replaces-the-link", "zoom/ZoomVideo.cpp", "if (const QFileInfo link(path); link.isSymLink()) s.path = link.symLinkTarget();", "", ""),
    ("name-not-utf8-taken", "files/PictureFile.cpp", "if (QFile::decodeName(bytes) != path) return NotUtf8();", "if (false) return NotUtf8();", ""),
    ("name-link-end-unchecked", "files/PictureFile.cpp", "  if (end.filePath() == path ||", "  if (true ||", ""),
    ("name-listed-twin-taken", "files/PictureFile.cpp", "    if (twin)\n", "    if (twin && false)\n", ""),
    ("name-arguments-by-qt", "app/RenderCommand.cpp", "    arguments << FileNameFromBytes(argv[i]);", "    arguments << QString::fromLocal8Bit(argv[i]);", ""),
    ("name-first-argument-by-qt", "app/RenderCommand.cpp", "argc > 1 ? FileNameFromBytes(argv[1])", "argc > 1 ? QString::fromLocal8Bit(argv[1])", ""),
    ("name-drop-by-qt", "windows/MainInput.cpp", "const QString path = url.host().isEmpty() ?", "const QString path = false ?", ""),
    ("name-nul-taken", "files/PictureFile.cpp", "  if (path.contains(QChar(0)))", "  if (false && path.contains(QChar(0)))", ""),
    ("name-last-folder-taken", "windows/PictureDialogs.cpp", "folder.isEmpty() || !NameReason(folder).isEmpty() || ", "folder.isEmpty() || ", ""),
    ("name-bytes-escape-lost", "files/PictureFile.cpp", "      kept += QChar(char16_t(0xDC00 + uchar(bytes[i++])));", "      kept += QChar(QChar::ReplacementCharacter), ++i;", ""),
    ("oom-picture-line-lost", "windows/PictureDrawing.cpp", "    throw std::runtime_error(NoMemoryForPicture());", "    throw;", ""),
    ("oom-handler-in-english", "controls/Application.cpp", "    Application->HandleException(OutOfMemory());", "    Application->HandleException(QStringLiteral(\"std::bad_alloc\"));", ""),
    ("oom-event-in-english", "controls/Application.cpp", "    HandleException(OutOfMemory());\n  } catch (const std::exception& e) {\n    HandleException(", "    HandleException(QStringLiteral(\"std::bad_alloc\"));\n  } catch (const std::exception& e) {\n    HandleException(", ""),
    ("oom-main-view-moves", "windows/MainUnit.cpp", "stop, the picture on screen and its view stay.\n      State.Stopped();", "stop, the picture on screen and its view stay.\n", ""),
    ("oom-full-view-moves", "windows/FullPicture.cpp", "    Image->move(0, 0);\n    if (!Image->Picture().isNull()) State().Stopped();\n", "    Image->move(0, 0);\n", ""),
    ("dialog-icons-by-contents", "windows/PictureDialogs.cpp", "  dialog.setIconProvider(&icons);", "  (void)icons;", ""),
    ("dialog-type-by-contents", "windows/PictureDialogs.cpp", "    if (info.isDir()) return QFileIconProvider::type(info);", "    if (info.isDir() || info.isFile()) return QFileIconProvider::type(info);", ""),
    ("dialog-icon-by-contents", "windows/PictureDialogs.cpp", "    if (info.isDir()) return icon(Folder);\n", "    if (info.isFile()) return QAbstractFileIconProvider::icon(info);\n    if (info.isDir()) return icon(Folder);\n", ""),
    # Colour schemes: the blend, the cycle, the inside, the automatic density, the words, the file.
    ('scheme-last-stays', 'render/ColourScheme.cpp', 'stops[std::size_t((i + 1) % s)]', 'stops[std::size_t(std::min(i + 1, s - 1))]', ''),
    ('scheme-halves-up', 'render/ColourScheme.cpp', 'return Colour(RoundDiv(x * (p - f) + y * f, p)) << shift;', 'return Colour((x * (p - f) + y * f + p / 2) / p) << shift;', ''),
    ('scheme-offset-mirrored', 'render/ColourScheme.cpp', 'return m < 0 ? m + density : m;', 'return m < 0 ? -m : m;', ''),
    ('scheme-inside-above', 'render/ColourScheme.cpp', 'if (n >= limit) return scheme.inside;', 'if (n > limit) return scheme.inside;', ''),
    ('scheme-pool-inside-above', 'render/ColourScheme.cpp', 'if (c >= inside) {', 'if (c > inside) {', ''),
    ('scheme-pool-shift', 'render/ColourScheme.cpp', 'const std::uint32_t m = (c + shift) % p;', 'const std::uint32_t m = (c + shift + 1) % p;', ''),
    ('scheme-place-by-stops', 'render/ColourScheme.cpp', 'const std::int64_t i = u / density, f = u % density;', 'const std::int64_t i = m * (s - 1) / density, f = u % density;', ''),
    ('auto-upper-percentile', 'render/ColourScheme.cpp', 'std::min(e - 1, e * 90 / 100)', 'std::min(e - 1, e * 95 / 100)', ''),
    ('auto-lower-percentile', 'render/ColourScheme.cpp', 'std::min(e - 1, e * 10 / 100)', 'std::min(e - 1, e * 10 / 100 + 1)', ''),
    ('auto-cycles', 'render/ColourScheme.h', 'constexpr int kAutoCycles = 2;', 'constexpr int kAutoCycles = 3;', ''),
    ('auto-least', 'render/ColourScheme.h', 'constexpr int kMinAutoDensity = 16;', 'constexpr int kMinAutoDensity = 8;', ''),
    ('auto-inside-counted', 'render/ColourScheme.cpp', '      if (c >= limit) continue;\n      if (match < 0)', '      if (c > limit) continue;\n      if (match < 0)', ''),
    ('auto-low-run', 'render/ColourScheme.cpp', 'at[j] = std::int64_t(run) << 16 | Place(', 'at[j] = std::int64_t(run) << 15 | Place(', ''),
    ('zoom-ends-swapped', 'render/ColourScheme.cpp', 'std::int64_t(first) * (frames - 1 - frame) + std::int64_t(last) * frame', 'std::int64_t(last) * (frames - 1 - frame) + std::int64_t(first) * frame', ''),
    ('counts-not-mirrored', 'render/Drawing.cpp', '    if (split.mirrored && y < 0 && y > -halfH) out[halfH - y] = v;\n', '', ''),
    ('name-dotless-i', 'render/ColourScheme.cpp', '{"\\xC4\\xB1", \'i\'}', '{"\\xC4\\xB1", \'l\'}', ''),
    ('name-capitals', 'render/ColourScheme.cpp', "out += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;", 'out += c;', ''),
    ('list-many', 'texts/SchemeText.cpp', 'if (scheme.stops.size() == std::size_t(kMaxStops))', 'if (scheme.stops.size() == std::size_t(kMaxStops) + 1)', ''),
    ('list-channels', 'texts/SchemeText.cpp', 'scheme.stops.push_back((rgb >> 16) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);', 'scheme.stops.push_back(rgb);', ''),
    ('density-zero', 'texts/SchemeText.cpp', 'if (!v || *v < 1) return std::nullopt;', 'if (!v) return std::nullopt;', ''),
    ('line-order-with-scheme', 'texts/ViewLine.cpp', '  if (colours && v.order)\n', '  if (false)\n', ''),
    ('file-density-twice', 'files/SavedPicture.cpp', 'kC, kScheme, kDensity, kOffset})', 'kC, kScheme, kOffset})', ''),
    ('file-density-alone', 'files/SavedPicture.cpp', '  } else if (densityText || offsetText) {', '  } else if (false) {', ''),
    ('command-density-resolved', 'app/RenderCommand.cpp', 'if (done) settings.scheme->density = ColourPicture(settings, counts, workers, pixels);', 'if (done) ColourPicture(settings, counts, workers, pixels);', ''),
    ("paste-julia-as-view", "windows/MainUnit.cpp", "  if (view.julia) {\n    OpenJulia(", "  if (false) {\n    OpenJulia(", ""),
    ("paste-julia-view-as-detail", "texts/ViewLine.cpp", "if (v.julia && !centre && !v.scale && !v.limit && !colours && !density && !offset) {", "if (v.julia) {", "a Julia view's options dropped"),
    ("paste-julia-full-screen", "windows/FullPicture.cpp", "         if (view.julia) throw std::runtime_error(JuliaNotHere());\n", "", ""),
    ("window-odd-height-top-row", "windows/PictureDrawing.cpp", "        return column ? column + picture.firstRow : nullptr;", "        return column;", ""),
    ("full-colours-keep-old", "windows/FullPicture.cpp", "  density_ = ColourBitmap(device, counts_, bitmap);\n  Image->SetPicture(bitmap, ShownRatio);", "  density_ = ColourBitmap(device, counts_, bitmap);", ""),
    ("full-colours-next-back", "windows/FullPicture.cpp", "(key == ColourKey::Next ? 1 : -1)", "(key == ColourKey::Next ? 1 : 1)", ""),
    ("full-colours-denser-sparser", "windows/FullPicture.cpp", "scheme->density = int(std::max<std::int64_t>(1, p / 2));", "scheme->density = int(std::max<std::int64_t>(1, p / 3));", ""),
    ("full-colours-offset-outside", "windows/FullPicture.cpp", "scheme->offset = std::int32_t(((k % p) + p) % p);", "scheme->offset = std::int32_t(k);", ""),
    ("full-colours-saved-auto", "windows/FullPicture.cpp", "  if (used) used->density = density_;\n", "", ""),
    ("full-colours-drawing-old-scheme", "windows/PictureDrawing.cpp", "        whole.scheme = scheme();", "        whole.scheme = first;", ""),
    ("full-paste-scheme-ignored", "windows/FullPicture.cpp", "           if (view.scheme)\n             main_.FullScheme = view.scheme;", "           if (false)\n             main_.FullScheme = view.scheme;", ""),
    ('command-from-keeps-density', 'app/CommandOptions.cpp', '      read->density = scheme->density;\n', '', ''),
    ('band-odd-row', 'render/Picture.cpp', 'const int top = first + h % 2 - (h + 1) / 2;', 'const int top = first - (h + 1) / 2;', ''),
    ('band-piece-offset', 'render/Drawing.cpp', 'out[std::size_t(y - first) * stride] = std::uint32_t(counts[y - from]);', 'out[std::size_t(y - from) * stride] = std::uint32_t(counts[y - from]);', ''),
    ('tally-one-pass', 'render/ColourScheme.cpp', 'if (runs[0] == 0 && runs[1] == 0) {', 'if (runs[0] == 0) {', ''),
    ('png-piece-final', 'files/PngFile.cpp', 'const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;', 'const int flush = Z_FINISH;', ''),
    ('png-adler-last', 'files/PngFile.cpp', 'adler = adler32_combine(adler, band.adlers[k], z_off_t(band.lengths[k]));', 'adler = band.adlers[k];', ''),
    ('png-band-above', 'files/PngFile.cpp', '    std::copy_n(band.rgb.data() + n * std::size_t(band.rows - 1), n, above.data());\n', '', ''),
    ('png-stop-after-band', 'files/PngFile.cpp', '    if (!made || (progress.stop && progress.stop->load(std::memory_order_relaxed)))', '    if (!made)', ''),
    ('png-piece-size', 'files/PngFile.cpp', 'constexpr std::size_t kPieceBytes = std::size_t(1) << 20;', 'constexpr std::size_t kPieceBytes = std::size_t(1) << 19;', ''),
    # The Julia view: its start points, its counts and where it goes.
    ("julia-view-row-offset", "render/View.h", "return -ViewIm(v, Y - h / 2);", "return -ViewIm(v, Y - (h + 1) / 2);", "a row off at an odd height"),
    ("julia-view-not-flipped", "render/View.h", "return -ViewIm(v, Y - h / 2);", "return ViewIm(v, Y - h / 2);", "the renderer's downward imaginary part as z0's"),
    ("julia-view-column-offset", "render/View.h", "return ViewRe(v, X - w / 2);", "return ViewRe(v, X - (w + 1) / 2);", "a column off at an odd width"),
    ("julia-view-z0-c-swapped", "render/Drawing.cpp", "JuliaViewCount(x0, JuliaViewIm(view, Y, h), cRe, cIm, limit, threshold, stop)", "JuliaViewCount(cRe, cIm, x0, JuliaViewIm(view, Y, h), limit, threshold, stop)", ""),
    ("julia-view-pixels-swapped", "render/Drawing.cpp", "JuliaViewCount(x0, JuliaViewIm(view, ys[i], h), cRe, cIm, limit, threshold, stop));", "JuliaViewCount(x0, JuliaViewIm(view, ys[n - 1 - i], h), cRe, cIm, limit, threshold, stop));", ""),
    ("julia-view-band-as-mandelbrot", "render/Picture.cpp", "      if (settings.julia)\n        JuliaViewRowCounts", "      if (false)\n        JuliaViewRowCounts", ""),
    ("julia-view-picture-as-detail", "render/Picture.cpp", "if (HasView(settings) && (settings.scheme || settings.julia)) {", "if (!settings.julia && settings.scheme) {", ""),
    ("save-julia-view-as-detail", "files/SavedPicture.cpp", "settings.juliaView = Find(texts, kCentre) != nullptr;", "settings.juliaView = false;", ""),
    ("save-julia-view-no-total", "files/SavedPicture.cpp", "  if (HasView(settings)) {\n    const auto after", "  if (!settings.julia) {\n    const auto after", ""),
    ("save-julia-view-no-scheme", "files/SavedPicture.cpp", "  if (HasView(settings) && settings.scheme) {", "  if (!settings.julia && settings.scheme) {", ""),
    ("line-julia-view-centre-im", "texts/ViewLine.cpp", "v.juliaCentre = std::pair{v.re, v.im};", "v.juliaCentre = std::pair{v.re, v.re};", ""),
    ("paste-julia-view-not-flipped", "windows/MainUnit.cpp", "FlippedIm(view.juliaCentre->second)", "view.juliaCentre->second", ""),
    ("paste-julia-view-scale-lost", "windows/MainUnit.cpp", "view.scale.value_or(julia.view.pixelScale)", "julia.view.pixelScale", ""),
    ("open-julia-view-as-detail", "windows/MainUnit.cpp", "    if (picture.juliaView) {\n", "    if (false) {\n", ""),
    ("render-julia-view-dropped", "app/RenderCommand.cpp", "settings.juliaView = juliaView;", "settings.juliaView = false;", ""),
    ("render-julia-view-centre", "app/RenderCommand.cpp", "  if (juliaView) settings.view.centerRe = settings.view.centerIm = 0;\n", "", "the Mandelbrot default centre -0.5"),
    # The zoom video from the window: the command line's zoom of the picture shown, the dialog's refusals, one at a time, the question on quitting.
    ('video-from-the-view', 'windows/VideoDialog.cpp', '  zoom.path.from = AtRatio(View{}, ratio);', '  zoom.path.from = AtRatio(shown.view, ratio);', ''),
    ('video-order-lost', 'windows/VideoDialog.cpp', '  picture.order = shown.order;\n', '', ''),
    ('video-scheme-lost', 'windows/VideoDialog.cpp', '  picture.scheme = shown.scheme;\n', '', ''),
    ('video-density-as-drawn', 'windows/VideoJob.cpp', '  if (shown.scheme) shown.scheme = main_.FullScheme;\n', '', ''),
    ('video-odd-side-taken', 'windows/VideoDialog.cpp', '  if (!VideoSizeError(c.width, c.height, false).isEmpty())', '  if (false)', ''),
    ('video-frames-truncated', 'zoom/ZoomFrames.cpp', 'std::floor(seconds * Extended(fps) + 0.5L)', 'std::floor(seconds * Extended(fps))', ''),
    ('video-comma-refused', 'windows/VideoDialog.cpp', "  if (t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.')))", '  if (false)', ''),
    ('video-relative-here', 'windows/VideoDialog.cpp', '  c.path = QDir(folder).filePath(file);', '  c.path = QDir(folder.isEmpty() ? folder : QString()).filePath(file);', ''),
    ('video-no-folder-taken', 'windows/VideoDialog.cpp', '  if (why.isEmpty() && !QFileInfo(QFileInfo(c.path).absolutePath()).isDir())', '  if (false)', ''),
    ('video-target-unchecked', 'windows/VideoDialog.cpp', '  Reason why = ListedNameReason(c.path);\n  if (why.isEmpty()) why = TargetReason(c.path);', '  Reason why;', ''),
    ('video-fps-from-zero', 'windows/VideoDialog.cpp', 'WholeNumber(fps, 1, kZoomMaxFps)', 'WholeNumber(fps, 0, kZoomMaxFps)', ''),
    ('video-two-at-once', 'windows/VideoJob.cpp', '  if (job_) return ShowProgress(window);', '  if (false) return ShowProgress(window);', ''),
    ('video-quit-unasked', 'windows/MainUnit.cpp', '  if (!Video->MayQuit()) {', '  if (false) {', ''),
    ('video-quit-goes-on', 'windows/VideoJob.cpp', '    delete job_;  // stops it', '    // stops it', ''),
    ('video-quit-box-markup', 'windows/VideoJob.cpp', '  box.setTextFormat(Qt::PlainText);\n', '', ''),
    ('video-written-unsaid', 'windows/VideoJob.cpp', '    main_.Status->SetPanelText(1, QStringLiteral("Video yazıldı: %1").arg(name));', '    ;', ''),
    ('video-progress-left-behind', 'windows/VideoJob.cpp', '      progress_->setParent(&main_, Qt::Tool);\n', '', ''),
    ('video-progress-not-over', 'windows/VideoJob.cpp', '    progress_->setParent(window, Qt::Tool);\n', '', ''),
    ('video-every-core', 'windows/VideoJob.cpp', 'how.workers = std::max(1, DrawingWorkers() - 1);', 'how.workers = 0;', "equivalent: the bytes are the same, the windows' drawings only wait longer for a core"),
]


def mirror(root, src):
    """Copies the tree to src by content, without the source's times: a file
    restored after a mutation of an earlier run must look newer than its
    object to make. What the tree no longer holds goes."""
    skip = {"build", ".git"}
    wanted = set()
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not (folder == root and d in skip)]
        rel = os.path.relpath(folder, root)
        os.makedirs(os.path.join(src, rel), exist_ok=True)
        for name in files:
            path = os.path.normpath(os.path.join(rel, name))
            wanted.add(path)
            data = open(os.path.join(root, path), "rb").read()
            target = os.path.join(src, path)
            if not os.path.exists(target) or open(target, "rb").read() != data:
                open(target, "wb").write(data)
            shutil.copymode(os.path.join(root, path), target)
    for folder, dirs, files in os.walk(src, topdown=False):
        for name in files:
            path = os.path.normpath(os.path.relpath(os.path.join(folder, name), src))
            if path not in wanted:
                os.remove(os.path.join(src, path))


def run(cmd, cwd, log):
    with open(log, "a") as out:
        return subprocess.run(cmd, cwd=cwd, stdout=out, stderr=subprocess.STDOUT).returncode


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--work", default="/tmp/kd-mutations")
    ap.add_argument("--only", nargs="*")
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--timeout", type=int, default=300, help="seconds a suite may take")
    args = ap.parse_args()
    muts = [m for m in MUTATIONS if not args.only or m[0] in args.only]
    if args.list:
        for m in muts:
            print(m[0], "-", m[1])
        return
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    src, build = os.path.join(args.work, "src"), os.path.join(args.work, "build")
    os.makedirs(args.work, exist_ok=True)
    mirror(root, src)
    log = os.path.join(args.work, "log.txt")
    open(log, "w").close()
    jobs = str(os.cpu_count())
    if run(["cmake", "-S", src, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
            "-DKD_WERROR=ON"], src, log) or run(["cmake", "--build", build, "-j", jobs], src, log):
        sys.exit("the unchanged tree does not build: see " + log)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    for name, path, text, repl, why in muts:
        file = os.path.join(src, path)
        original = open(file).read()
        if original.count(text) != 1:
            print(f"{name:28} NOT APPLIED: text found {original.count(text)} times", flush=True)
            continue
        open(file, "w").write(original.replace(text, repl))
        start = time.time()
        try:
            if run(["cmake", "--build", build, "-j", jobs], src, log):
                verdict = "does not build"
            else:
                res = subprocess.run(["ctest", "--test-dir", build, "-j", jobs, "--timeout",
                                      str(args.timeout)],
                                     cwd=build, env=env, capture_output=True, text=True)
                tail = res.stdout.split("The following tests FAILED:")[-1]
                failed = re.findall(r"\d+ - (\S+) \(([^)]*)\)", tail) if res.returncode else []
                # A hang is no catch: only a failed assertion (or a crash) counts.
                caught = [n for n, why in failed if why != "Timeout"]
                hung = [n for n, why in failed if why == "Timeout"]
                if caught:
                    verdict = "caught by " + ", ".join(caught)
                elif hung:
                    verdict = "HANGS in " + ", ".join(hung) + " (no assertion failed)"
                else:
                    verdict = "SURVIVES"
        finally:
            open(file, "w").write(original)
        note = f"  ({why})" if why and verdict == "SURVIVES" else ""
        print(f"{name:28} {verdict}{note}  [{time.time() - start:.0f} s]", flush=True)


if __name__ == "__main__":
    main()
