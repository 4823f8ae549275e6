/*
 * Enlarges one picture by a whole factor that ScaleFor takes from the requested size. pixmap and
 * actualSize share that factor, so the size reported is the size drawn, and paint draws what
 * pixmap returns.
 */
#include "platform/qt/WholeScaleIconEngine.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace platform {

WholeScaleIconEngine::WholeScaleIconEngine(QImage picture) : picture_(std::move(picture)) {}

int WholeScaleIconEngine::ScaleFor(const QSize& size) const {
  // A null picture has no width or height to divide by.
  if (picture_.isNull()) return 1;
  // The tighter side decides: 32 x 32 asked for at 100 x 70 gives min(3, 2) = 2, so 64 x 64. A
  // smaller request divides to 0 and is raised to 1.
  return std::max(1, std::min(size.width() / picture_.width(), size.height() / picture_.height()));
}

void WholeScaleIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
  painter->drawPixmap(rect.topLeft(), pixmap(rect.size(), mode, state));
}

QPixmap WholeScaleIconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State) {
  const int scale = ScaleFor(size);
  return QPixmap::fromImage(picture_.scaled(picture_.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

QSize WholeScaleIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
  return picture_.size() * ScaleFor(size);
}

QList<QSize> WholeScaleIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
  QList<QSize> sizes;
  if (picture_.isNull()) return sizes;
  for (const int scale : kScales) sizes.append(picture_.size() * scale);
  return sizes;
}

QIconEngine* WholeScaleIconEngine::clone() const { return new WholeScaleIconEngine(picture_); }

QString WholeScaleIconEngine::key() const { return QStringLiteral("WholeScaleIconEngine"); }

}  // namespace platform
