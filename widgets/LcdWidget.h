#pragma once
// A seven-segment LCD read-out as a Qt widget: a CLCD drawing into a picture
// box the widget shows pixel for pixel. Resizing the widget redraws the
// caption through the read-out's own size rule (sizeMode); like any redraw of
// the caption it counts as an update, so a blinking colon changes phase.
#include <QColor>
#include <QString>
#include <QWidget>
#include <memory>

#include "lcd/CLCD.h"

namespace tarnwick {

class HostedBox;

class LcdWidget : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY captionChanged)
  Q_PROPERTY(QColor foreground READ foreground WRITE setForeground NOTIFY foregroundChanged)
  Q_PROPERTY(QColor background READ background WRITE setBackground NOTIFY backgroundChanged)
  Q_PROPERTY(bool unlitSegments READ unlitSegments WRITE setUnlitSegments NOTIFY unlitSegmentsChanged)
  Q_PROPERTY(bool blinkingColon READ blinkingColon WRITE setBlinkingColon NOTIFY blinkingColonChanged)
  Q_PROPERTY(bool flashingDigits READ flashingDigits WRITE setFlashingDigits NOTIFY flashingDigitsChanged)
  Q_PROPERTY(lcd::Alignment alignment READ alignment WRITE setAlignment NOTIFY alignmentChanged)
  Q_PROPERTY(lcd::AutoSizeMode sizeMode READ sizeMode WRITE setSizeMode NOTIFY sizeModeChanged)

 public:
  explicit LcdWidget(QWidget* parent = nullptr);
  ~LcdWidget() override;

  QString caption() const;
  QColor foreground() const;
  QColor background() const;
  bool unlitSegments() const;
  bool blinkingColon() const;
  bool flashingDigits() const;
  lcd::Alignment alignment() const;
  lcd::AutoSizeMode sizeMode() const;

  // The read-out's own size for the caption at the glyph height: the box the
  // class makes to fit it.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 public slots:
  // Every call is an update of the read-out: a blinking colon and flashing
  // digits change phase even when the text is the same.
  void setCaption(const QString& text);
  void setForeground(const QColor& colour);
  void setBackground(const QColor& colour);
  void setUnlitSegments(bool on);
  void setBlinkingColon(bool on);
  void setFlashingDigits(bool on);
  void setAlignment(lcd::Alignment alignment);
  void setSizeMode(lcd::AutoSizeMode mode);

 signals:
  void captionChanged(const QString& caption);
  void foregroundChanged(const QColor& colour);
  void backgroundChanged(const QColor& colour);
  void unlitSegmentsChanged(bool on);
  void blinkingColonChanged(bool on);
  void flashingDigitsChanged(bool on);
  void alignmentChanged(lcd::Alignment alignment);
  void sizeModeChanged(lcd::AutoSizeMode mode);
  // A message the read-out would have shown in a message box.
  void message(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Fit();

  std::unique_ptr<HostedBox> host_;
  std::unique_ptr<lcd::CLCD> lcd_;
  lcd::AutoSizeMode mode_ = lcd::AutoSizeMode::LcdFitsContainer;
};

}  // namespace tarnwick
