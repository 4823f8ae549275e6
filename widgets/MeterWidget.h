#pragma once
// C3D's percentage meter as a Qt widget: the meter painted on a picture box
// the widget shows pixel for pixel, in the monitor's dress (segmented, black
// bold 10-point figures) unless told otherwise.
#include <QColor>
#include <QWidget>
#include <memory>

namespace effects3d {
class C3D;
}
namespace platform {
class Label;
}

namespace tarnwick {

class HostedBox;

class MeterWidget : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int percent READ percent WRITE setPercent NOTIFY percentChanged)
  Q_PROPERTY(QColor fillColour READ fillColour WRITE setFillColour NOTIFY fillColourChanged)
  Q_PROPERTY(bool segmented READ segmented WRITE setSegmented NOTIFY segmentedChanged)
  Q_PROPERTY(bool showPercent READ showPercent WRITE setShowPercent NOTIFY showPercentChanged)
  Q_PROPERTY(bool colourByLoad READ colourByLoad WRITE setColourByLoad NOTIFY colourByLoadChanged)

 public:
  explicit MeterWidget(QWidget* parent = nullptr);
  ~MeterWidget() override;

  int percent() const { return percent_; }
  // The colour the bar is drawn in: with colourByLoad, the load's colour.
  QColor fillColour() const;
  bool segmented() const;
  bool showPercent() const;
  // Red from 90 %, yellow above 70 % and below 90 %, green otherwise (as the
  // monitor's load meters); fillColour is then ignored.
  bool colourByLoad() const { return colourByLoad_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // The painter itself, for what the properties do not reach (Style, fonts).
  effects3d::C3D& painter() const { return *c3d_; }

 public slots:
  // Drawn within 0 to 100; the figure shows the value as given.
  void setPercent(int percent);
  void setFillColour(const QColor& colour);
  void setSegmented(bool on);
  void setShowPercent(bool on);
  void setColourByLoad(bool on);
  // Paints the meter again, after a change made through painter().
  void repaintMeter();

 signals:
  void percentChanged(int percent);
  void fillColourChanged(const QColor& colour);
  void segmentedChanged(bool on);
  void showPercentChanged(bool on);
  void colourByLoadChanged(bool on);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::unique_ptr<HostedBox> host_;
  std::shared_ptr<platform::Label> placeholder_;
  std::unique_ptr<effects3d::C3D> c3d_;
  int percent_ = 0;
  QColor fill_;
  bool colourByLoad_ = false;
};

}  // namespace tarnwick
