#pragma once
// A dot-matrix message sign as a Qt widget: a CElectronicDisplay drawing into
// a picture box the widget shows pixel for pixel. The widget is the form that
// receives the display's completion notice, which it passes on as
// finished(); the display's automation errors come out as errorOccurred()
// rather than as exceptions through the host's event loop.
#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

namespace msgdisplay {
class CElectronicDisplay;
}

namespace tarnwick {

class HostedBox;

class SignWidget : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString caption READ caption WRITE setCaption NOTIFY captionChanged)
  Q_PROPERTY(int effect READ effect WRITE setEffect NOTIFY effectChanged)
  Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
  Q_PROPERTY(int scrollAmount READ scrollAmount WRITE setScrollAmount NOTIFY scrollAmountChanged)
  Q_PROPERTY(int flashCount READ flashCount WRITE setFlashCount NOTIFY flashCountChanged)
  Q_PROPERTY(int notifyDelay READ notifyDelay WRITE setNotifyDelay NOTIFY notifyDelayChanged)
  Q_PROPERTY(bool grid READ grid WRITE setGrid NOTIFY gridChanged)
  Q_PROPERTY(QColor foreground READ foreground WRITE setForeground NOTIFY foregroundChanged)
  Q_PROPERTY(QColor background READ background WRITE setBackground NOTIFY backgroundChanged)
  Q_PROPERTY(Border border READ border WRITE setBorder NOTIFY borderChanged)

 public:
  // The picture box's border: none, a flat line, a sunken 3-D edge.
  enum class Border { None = 0, Flat = 1, Sunken = 2 };
  Q_ENUM(Border)

  explicit SignWidget(QWidget* parent = nullptr);
  // Stops the display's timers: nothing of it ticks after the widget has gone.
  ~SignWidget() override;

  QString caption() const;
  int effect() const;
  int interval() const;
  int scrollAmount() const;
  int flashCount() const;
  int notifyDelay() const;
  bool grid() const;
  QColor foreground() const;
  QColor background() const;
  Border border() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // The display itself, for what the properties do not reach.
  msgdisplay::CElectronicDisplay& display() const { return *display_; }

 public slots:
  // A new caption is shown at once with the current effect. Letters with
  // accents show as their base letters, characters the sign lacks as blanks.
  void setCaption(const QString& text);
  void setEffect(int effect);
  void setInterval(int milliseconds);
  void setScrollAmount(int amount);
  void setFlashCount(int count);
  // Seconds between the end of a display and finished(), 0 to 32.
  void setNotifyDelay(int seconds);
  void setGrid(bool on);
  void setForeground(const QColor& colour);
  void setBackground(const QColor& colour);
  void setBorder(Border border);

  // Shows the caption again from its start with the current effect.
  void start();
  // Without seconds: hold still until restart(); with seconds: that long.
  void pause(int seconds = 0);
  void restart();

 signals:
  void captionChanged(const QString& caption);
  void effectChanged(int effect);
  void intervalChanged(int milliseconds);
  void scrollAmountChanged(int amount);
  void flashCountChanged(int count);
  void notifyDelayChanged(int seconds);
  void gridChanged(bool on);
  void foregroundChanged(const QColor& colour);
  void backgroundChanged(const QColor& colour);
  void borderChanged(Border border);
  // A display has finished (after notifyDelay seconds).
  void finished();
  // The display refused a call: its error number and description.
  void errorOccurred(int number, const QString& description);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool Call(const std::function<void()>& action);
  void Attach();

  std::unique_ptr<HostedBox> host_;
  std::shared_ptr<msgdisplay::CElectronicDisplay> display_;
  QString caption_;
  int interval_ = 0;
  QSize attachedFor_;
};

}  // namespace tarnwick
