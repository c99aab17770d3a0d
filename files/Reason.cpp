/*
 * Pairs the system's own text for an error with a Turkish one from a fixed table. One SystemReason
 * starts from an error number; the other starts from a text, looks for the number behind it and
 * hands over to the first. An error outside the table still gets a Turkish sentence, with the
 * system's text inside it.
 */
#include "Reason.h"

#include <cerrno>
#include <iterator>

namespace kd {

namespace {

// Turkish for the errors a file's reading and writing meet.
struct SystemError {
  int error;
  const char* turkish;
};
const SystemError kSystemErrors[] = {
    {ENOENT, "Böyle bir dosya ya da dizin yok"},
    {EACCES, "Erişim engellendi"},
    {EPERM, "İşleme izin verilmedi"},
    {ENOSPC, "Aygıtta yer kalmadı"},
    {EDQUOT, "Disk kotası aşıldı"},
    {EFBIG, "Dosya çok büyük"},
    {EROFS, "Salt okunur dosya sistemi"},
    {EISDIR, "Bir dizin"},
    {ENOTDIR, "Bir dizin değil"},
    {ELOOP, "Çok fazla simgesel bağ düzeyi"},
    {ENAMETOOLONG, "Dosya adı çok uzun"},
    {EIO, "Girdi/çıktı hatası"},
    {EMFILE, "Çok fazla açık dosya"},
    {ENFILE, "Sistemde çok fazla açık dosya"},
    {ENOMEM, "Bellek yetersiz"},
    {EBUSY, "Aygıt ya da kaynak meşgul"},
    {ETXTBSY, "Metin dosyası meşgul"},
    {EEXIST, "Dosya zaten var"},
    {EXDEV, "Aygıtlar arası bağ"},
    {EINVAL, "Geçersiz argüman"},
    {ENXIO, "Böyle bir aygıt ya da adres yok"},
    {ENODEV, "Böyle bir aygıt yok"},
    {ESTALE, "Eskimiş dosya tanıtıcısı"},
};

}  // namespace

Reason SystemReason(int error) {
  const QString english = qt_error_string(error);
  for (const SystemError& e : kSystemErrors)
    if (e.error == error) return {english, QString::fromUtf8(e.turkish)};
  return {english, QStringLiteral("sistem hatası %1 (%2)").arg(error).arg(english)};
}

Reason SystemReason(const QString& qtText) {
  // Works backwards: each table error is turned into text by qt_error_string and compared whole,
  // so a text with anything added finds no match.
  for (const SystemError& e : kSystemErrors)
    if (qt_error_string(e.error) == qtText) return SystemReason(e.error);
  return {qtText, QStringLiteral("sistem hatası (%1)").arg(qtText)};
}

}  // namespace kd
