#pragma once
// A window's icon at whole multiples of its picture, each pixel a square, so
// a task bar on a high-resolution screen shows it crisp instead of blurred.
// Each size is drawn when asked for and not kept: a window holds its icon
// for its whole life, and three kept sizes of a 32 x 32 icon would cost
// twenty times the picture itself.
#include <QIconEngine>
#include <QImage>

namespace platform {

class WholeScaleIconEngine : public QIconEngine {
 public:
  explicit WholeScaleIconEngine(QImage picture);

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
  QIconEngine* clone() const override;
  QString key() const override;

  // The multiples offered to the window manager.
  static constexpr int kScales[] = {1, 2, 4};

 private:
  // The largest whole multiple that fits in `size`, at least the picture.
  int ScaleFor(const QSize& size) const;

  QImage picture_;
};

}  // namespace platform
