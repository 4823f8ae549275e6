#include "platform/qt/QtPictureCodec.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <string>
#include <string_view>

#include "automation/AutomationError.h"
#include "platform/os/OutputFile.h"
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
  // Encoded whole before the path is touched, then written as every output
  // of the programs is: in place to a pipe or device, else a file replaced
  // all or nothing.
  QByteArray encoded;
  QBuffer buffer(&encoded);
  if (image.Empty() || !buffer.open(QIODevice::WriteOnly) || !ToQImage(image).save(&buffer, FormatFor(name))) {
    automation::RuntimeError::Raise(automation::RuntimeError::kPathFileAccess, path);
  }
  OutputFile file(path);
  if (!file.Status() || file.Write(std::string_view(encoded.constData(), static_cast<std::size_t>(encoded.size()))) != 0 ||
      !file.Commit()) {
    automation::RuntimeError::Raise(automation::RuntimeError::kPathFileAccess, file.Problem());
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
