#include "platform/qt/QtPictureCodec.h"

#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QString>

#include <string>
#include <string_view>

#include "automation/AutomationError.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/ImageConversion.h"
#include "platform/raster/Image.h"

namespace platform {

namespace {

const char* FormatFor(const QString& path) {
  return path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive) ? "BMP" : "PNG";
}

// The PNG library writes no picture wider or taller than its user limit.
constexpr int kLargestPngSide = 1000000;

}  // namespace

void QtPictureCodec::Save(const Image& image, const std::string& path) {
  EnsureGuiApplication();  // Qt's image codecs are plug-ins found through the application
  const QString name = QString::fromStdString(path);
  if (std::string_view(FormatFor(name)) == "PNG" && (image.Width() > kLargestPngSide || image.Height() > kLargestPngSide)) {
    automation::RuntimeError::Raise(automation::RuntimeError::kInvalidProcedureCall,
                                    path + ": a PNG picture is at most " + std::to_string(kLargestPngSide) + " x " +
                                        std::to_string(kLargestPngSide) + " pixels, and this one is " +
                                        std::to_string(image.Width()) + " x " + std::to_string(image.Height()));
  }
  const QImage picture = ToQImage(image);
  // QSaveFile writes beside the target and renames over it on commit; a file
  // that is not committed is removed, so a failure leaves nothing behind.
  QSaveFile file(name);
  const bool saved = !image.Empty() && file.open(QIODevice::WriteOnly) &&
                     picture.save(&file, FormatFor(name)) && file.commit();
  if (!saved) {
    file.cancelWriting();
    automation::RuntimeError::Raise(automation::RuntimeError::kPathFileAccess, path);
  }
}

Image QtPictureCodec::Load(const std::string& path) {
  EnsureGuiApplication();
  const QString name = QString::fromStdString(path);
  if (!QFileInfo(name).isFile())
    automation::RuntimeError::Raise(automation::RuntimeError::kFileNotFound, path);
  QImage picture;
  if (!picture.load(name) || picture.isNull())
    automation::RuntimeError::Raise(automation::RuntimeError::kInvalidPicture, path);
  return FromQImage(picture);
}

}  // namespace platform
