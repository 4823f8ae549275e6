#include "platform/qt/QtTextEngine.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "platform/qt/GuiApplication.h"
#include "platform/raster/Image.h"

namespace platform {

namespace {

constexpr const char* kFallbackFamily = "DejaVu Sans";

// Faces the classic designs name, and the installed face that keeps their
// narrow proportions best; fontconfig alone would pick a wider default sans.
struct Substitute {
  const char* requested;
  const char* installed;
};
constexpr Substitute kSubstitutes[] = {
    {"MS Sans Serif", "Liberation Sans"},
    {"MS Serif", "Liberation Serif"},
    {"Courier", "Liberation Mono"},
};
constexpr double kPixelsPerInch = 96.0;  // 1440 twips an inch / 15 twips a pixel
constexpr double kPointsPerInch = 72.0;

// One line only: line breaks draw as nothing and take no room.
QString OneLine(std::string_view text) {
  QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  line.remove(QLatin1Char('\r'));
  line.remove(QLatin1Char('\n'));
  return line;
}

// Height of a line as the run time counts it: ascent + descent + leading,
// where a font's negative leading counts as none.
int LineHeight(const QFontMetrics& metrics) {
  return metrics.height() + std::max(metrics.leading(), 0);
}

}  // namespace

int QtTextEngine::PixelSizeOf(double points) {
  if (!std::isfinite(points)) return 1;
  const double pixels = std::nearbyint(std::clamp(points, 0.0, 10000.0) * kPixelsPerInch / kPointsPerInch);
  return std::max(static_cast<int>(pixels), 1);
}

std::string QtTextEngine::ResolvedFamily(const std::string& name) {
  const auto known = families_.find(name);
  if (known != families_.end()) return known->second;
  EnsureGuiApplication();
  const QString requested = QString::fromStdString(name);
  QString family;
  for (const Substitute& substitute : kSubstitutes) {
    if (requested.compare(QLatin1String(substitute.requested), Qt::CaseInsensitive) == 0 &&
        QFontDatabase::hasFamily(QString::fromLatin1(substitute.installed))) {
      family = QString::fromLatin1(substitute.installed);
    }
  }
  if (!family.isEmpty()) {
    // a preferred substitute
  } else if (!requested.isEmpty() && QFontDatabase::hasFamily(requested)) {
    family = requested;
  } else {
    // Qt's font database asks fontconfig for the substitute of a missing family
    // ("Arial" gives a metric-compatible sans, "MS Sans Serif" the default sans).
    QFont probe(requested.isEmpty() ? QString::fromLatin1(kFallbackFamily) : requested);
    probe.setStyleStrategy(QFont::NoAntialias);
    family = QFontInfo(probe).family();
    if (family.isEmpty() || !QFontDatabase::hasFamily(family)) family = QString::fromLatin1(kFallbackFamily);
  }
  return families_.emplace(name, family.toStdString()).first->second;
}

namespace {

QFont MakeQFont(QtTextEngine& engine, const Font& font) {
  QFont qfont(QString::fromStdString(engine.ResolvedFamily(font.name)));
  qfont.setPixelSize(QtTextEngine::PixelSizeOf(font.size));
  qfont.setWeight(font.bold ? QFont::Bold : QFont::Normal);
  qfont.setItalic(font.italic);
  qfont.setUnderline(font.underline);
  qfont.setStrikeOut(font.strikethru);
  qfont.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
  qfont.setHintingPreference(QFont::PreferFullHinting);
  return qfont;
}

}  // namespace

// Every member out of line, so the library's exports do not follow the
// compiler's inlining.
struct QtTextEngine::Resolved {
  Resolved(const Font& given, const QFont& made);
  ~Resolved();
  Resolved(const Resolved&) = delete;
  Resolved& operator=(const Resolved&) = delete;
  int Width(const QString& line);

  Font font;
  QFont qfont;
  QFontMetrics metrics;
  int lineHeight;
  // The widths of its latest texts, newest last: a meter measures its
  // figure before it draws it, and shaping a text is most of measuring it.
  std::vector<std::pair<QString, int>> widths;
};

QtTextEngine::Resolved::Resolved(const Font& given, const QFont& made)
    : font(given), qfont(made), metrics(made), lineHeight(LineHeight(metrics)) {}

QtTextEngine::Resolved::~Resolved() = default;

int QtTextEngine::Resolved::Width(const QString& line) {
  constexpr std::size_t kKept = 16;
  const auto found = std::find_if(widths.begin(), widths.end(), [&](const auto& known) { return known.first == line; });
  if (found != widths.end()) {
    std::rotate(found, found + 1, widths.end());
    return widths.back().second;
  }
  if (widths.size() == kKept) widths.erase(widths.begin());
  widths.emplace_back(line, metrics.horizontalAdvance(line));
  return widths.back().second;
}

QtTextEngine::QtTextEngine() = default;
QtTextEngine::~QtTextEngine() = default;

QtTextEngine::Resolved& QtTextEngine::Resolve(const Font& font) {
  constexpr std::size_t kKept = 8;
  const auto found =
      std::find_if(resolved_.begin(), resolved_.end(), [&](const auto& resolved) { return resolved->font == font; });
  if (found != resolved_.end()) {
    // The newest last: the one used longest ago is the first to go.
    std::rotate(found, found + 1, resolved_.end());
    return *resolved_.back();
  }
  EnsureGuiApplication();
  auto resolved = std::make_unique<Resolved>(font, MakeQFont(*this, font));
  if (resolved_.size() == kKept) resolved_.erase(resolved_.begin());
  resolved_.push_back(std::move(resolved));
  return *resolved_.back();
}

TextExtent QtTextEngine::Measure(const Font& font, std::string_view text) {
  Resolved& resolved = Resolve(font);
  return {resolved.Width(OneLine(text)), resolved.lineHeight};
}

void QtTextEngine::Draw(Image& image, int x, int y, const Font& font, std::string_view text,
                        Colour rgb, bool transparent, Colour backgroundRgb) {
  Resolved& resolved = Resolve(font);
  const QFont& qfont = resolved.qfont;
  const QFontMetrics& metrics = resolved.metrics;
  const QString line = OneLine(text);
  const int width = resolved.Width(line);
  const int height = resolved.lineHeight;
  if (!transparent) image.FillRect(x, y, width, height, backgroundRgb);
  if (line.isEmpty()) return;

  // Glyphs may reach outside their advance (italic overhang, a leading bearing),
  // so the text is drawn onto a margin round its cell, then every covered pixel
  // of that scratch is set in the fore colour. Only the part of the cell that
  // lands on the image is drawn: a long line in a large font would otherwise
  // need a scratch far larger than any surface.
  const std::int64_t margin = height;
  const std::int64_t left = std::max<std::int64_t>(std::int64_t{x} - margin, 0);
  const std::int64_t top = std::max<std::int64_t>(std::int64_t{y} - margin, 0);
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + width + margin, image.Width());
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + height + margin, image.Height());
  if (left >= right || top >= bottom) return;
  // A caption just off the image reaches it through the margin only: its
  // glyphs' own box (a pixel wider each way, for hinting) tells whether any
  // ink can land, and costs far less than drawing it. Underline and
  // strike-out run outside that box, and a slanted face may be sheared after
  // it is measured, so those fonts are always drawn.
  const bool cellMissesImage = std::int64_t{x} >= image.Width() || std::int64_t{y} >= image.Height() ||
                               std::int64_t{x} + width <= 0 || std::int64_t{y} + height <= 0;
  if (cellMissesImage && !qfont.underline() && !qfont.strikeOut() && !qfont.italic()) {
    const QRect ink = metrics.boundingRect(line);
    const std::int64_t baseline = std::int64_t{y} + metrics.ascent();
    if (std::int64_t{x} + ink.right() + 1 < 0 || std::int64_t{x} + ink.left() - 1 >= image.Width() ||
        baseline + ink.bottom() + 1 < 0 || baseline + ink.top() - 1 >= image.Height())
      return;
  }
  QImage scratch(static_cast<int>(right - left), static_cast<int>(bottom - top), QImage::Format_ARGB32_Premultiplied);
  if (scratch.isNull()) throw std::bad_alloc();
  scratch.fill(Qt::transparent);
  {
    QPainter painter(&scratch);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(qfont);
    painter.setPen(QColor(255, 255, 255));
    painter.drawText(QPoint(static_cast<int>(x - left), static_cast<int>(y - top) + metrics.ascent()), line);
  }

  const Colour fore = ResolveColour(rgb);
  for (int row = 0; row < scratch.height(); ++row) {
    const auto* covered = reinterpret_cast<const QRgb*>(scratch.constScanLine(row));
    // Only the inked columns are asked for: a sparse image keeps no pixels
    // for the blank margin around the text.
    int first = 0, last = scratch.width() - 1;
    while (first <= last && qAlpha(covered[first]) < 128) ++first;
    while (last > first && qAlpha(covered[last]) < 128) --last;
    if (first > last) continue;
    std::uint32_t* target = image.Write(static_cast<int>(top) + row, static_cast<int>(left) + first, last - first + 1);
    for (int column = first; column <= last; ++column)
      if (qAlpha(covered[column]) >= 128) target[column - first] = fore;
  }
}

}  // namespace platform
