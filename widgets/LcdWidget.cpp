#include "widgets/LcdWidget.h"

#include <QPaintEvent>
#include <QResizeEvent>
#include <algorithm>
#include <array>
#include <iostream>

#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Services.h"
#include "platform/forms/Units.h"
#include "widgets/Colours.h"
#include "widgets/HostedBox.h"

namespace tarnwick {

namespace {

// The read-out's two messages become a signal (and a line on stderr) for
// the length of one call, never a modal box behind the host's back.
class MessageToSignal : public platform::MessageBoxService {
 public:
  explicit MessageToSignal(LcdWidget& widget) : widget_(widget), scope_(this) {}
  int Show(const std::string& prompt, int, const std::string& title) override {
    std::cerr << title << ": " << prompt << '\n';
    emit widget_.message(QString::fromStdString(prompt));
    return platform::kMsgBoxOk;
  }

 private:
  LcdWidget& widget_;
  platform::ServiceScope<platform::MessageBoxService> scope_;
};

// A first sizeHint before any caption: the size of eight digits.
constexpr const char* kSampleCaption = "88888888";

// The read-out of `text` in a box of `width` as the box fits the read-out,
// every cell visible (unlit segments shown, white on black).
struct Rendered {
  platform::Image image;
  int height = 0;
};
Rendered Render(const std::string& text, int width, lcd::Alignment alignment) {
  auto form = std::make_shared<platform::Form>("frmLcdSize");
  auto box = form->Add<platform::PictureBox>("picLcd");
  box->BorderStyle(0);
  box->SetBoundsTwips(0, 0, width * platform::kTwipsPerPixel, platform::kTwipsPerPixel);
  lcd::CLCD sizing;
  sizing.AutoSize(lcd::AutoSizeMode::ContainerFitsLcd);
  sizing.ForeColor(platform::Rgb(255, 255, 255));
  sizing.ShowUnlitSegments(true);
  sizing.Alignment(alignment);
  sizing.Container(box);
  sizing.Caption(text);
  return {box->PersistentImage(), static_cast<int>(box->HeightTwips() / platform::kTwipsPerPixel)};
}

// How far the centred read-out stands right of the left-aligned one.
int CentringShift(const platform::Image& left, const platform::Image& centred) {
  const int width = left.Width(), height = left.Height();
  const std::uint32_t back = left.Width() > 0 ? left.Row(0)[width - 1] : 0;
  for (int shift = 0; shift < width; ++shift) {
    bool same = true;
    for (int y = 0; y < height && same; ++y) {
      const std::uint32_t* l = left.Row(y);
      const std::uint32_t* c = centred.Row(y);
      for (int x = 0; x < width && same; ++x) same = c[x] == (x >= shift ? l[x - shift] : back);
    }
    if (same) return shift;
  }
  return 0;
}

// The width the caption's cells take at the glyph height, read off the
// class's own drawing: centred in a box of spare width W, the read-out moves
// (W - used) \ 2 right, so two box widths one apart give the used width exactly.
int MeasuredWidth(const std::string& text) {
  constexpr int kPixelsPerCharacter = 32;  // more than the widest cell
  const int width = static_cast<int>(text.size()) * kPixelsPerCharacter + 2;
  const int shift = CentringShift(Render(text, width, lcd::Alignment::Left).image,
                                  Render(text, width, lcd::Alignment::Centred).image);
  const int widerShift = CentringShift(Render(text, width + 1, lcd::Alignment::Left).image,
                                       Render(text, width + 1, lcd::Alignment::Centred).image);
  return widerShift != shift ? width + 1 - 2 * widerShift : width - 2 * shift;
}

// Cells follow one another, so a caption's width is the sum of its
// characters' widths: each character is measured once per process, and a
// clock's hint costs a few additions a tick.
QSize MeasuredSize(const std::string& text) {
  static std::array<int, 256> widths = [] {
    std::array<int, 256> unknown;
    unknown.fill(-1);
    return unknown;
  }();
  static const int glyphHeight = Render("8", 64, lcd::Alignment::Left).height;
  int used = 0;
  for (const unsigned char c : text) {
    if (widths[c] < 0) widths[c] = MeasuredWidth(std::string(1, static_cast<char>(c)));
    used += widths[c];
  }
  return QSize(std::max(used, 1), glyphHeight);
}
}  // namespace

LcdWidget::LcdWidget(QWidget* parent)
    : QWidget(parent), host_(std::make_unique<HostedBox>(*this, "frmLcdWidget", "picLcd")),
      lcd_(std::make_unique<lcd::CLCD>()) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  host_->Resize(width(), height());
  MessageToSignal routed(*this);
  lcd_->AutoSize(mode_);
  lcd_->Container(host_->Box());
}

LcdWidget::~LcdWidget() = default;

QString LcdWidget::caption() const { return QString::fromStdString(lcd_->Caption()); }
QColor LcdWidget::foreground() const { return ToQColor(lcd_->ForeColor()); }
QColor LcdWidget::background() const { return ToQColor(lcd_->BackColor()); }
bool LcdWidget::unlitSegments() const { return lcd_->ShowUnlitSegments(); }
bool LcdWidget::blinkingColon() const { return lcd_->BlinkColon(); }
bool LcdWidget::flashingDigits() const { return lcd_->FlashDigits(); }
lcd::Alignment LcdWidget::alignment() const { return static_cast<lcd::Alignment>(lcd_->Alignment()); }
lcd::AutoSizeMode LcdWidget::sizeMode() const { return mode_; }

QSize LcdWidget::sizeHint() const {
  return MeasuredSize(lcd_->Caption().empty() ? std::string(kSampleCaption) : lcd_->Caption());
}

QSize LcdWidget::minimumSizeHint() const { return QSize(1, 1); }

void LcdWidget::setCaption(const QString& text) {
  const bool changed = text != caption();
  {
    MessageToSignal routed(*this);
    lcd_->Caption(text.toStdString());
  }
  if (mode_ == lcd::AutoSizeMode::ContainerFitsLcd) update();
  if (changed) {
    updateGeometry();
    emit captionChanged(text);
  }
}

// A new colour recolours the strip and clears the box; drawing the stored
// caption again (an alignment let) shows it without a phase change.
void LcdWidget::setForeground(const QColor& colour) {
  if (colour.rgb() == foreground().rgb()) return;
  MessageToSignal routed(*this);
  lcd_->ForeColor(FromQColor(colour));
  lcd_->Alignment(lcd_->Alignment());
  emit foregroundChanged(foreground());
}

void LcdWidget::setBackground(const QColor& colour) {
  if (colour.rgb() == background().rgb()) return;
  MessageToSignal routed(*this);
  lcd_->BackColor(FromQColor(colour));
  lcd_->Alignment(lcd_->Alignment());
  update();  // the part of the widget past the box takes the new colour too
  emit backgroundChanged(background());
}

void LcdWidget::setUnlitSegments(bool on) {
  if (on == unlitSegments()) return;
  MessageToSignal routed(*this);
  lcd_->ShowUnlitSegments(on);
  emit unlitSegmentsChanged(on);
}

void LcdWidget::setBlinkingColon(bool on) {
  if (on == blinkingColon()) return;
  lcd_->BlinkColon(on);
  emit blinkingColonChanged(on);
}

void LcdWidget::setFlashingDigits(bool on) {
  if (on == flashingDigits()) return;
  lcd_->FlashDigits(on);
  emit flashingDigitsChanged(on);
}

void LcdWidget::setAlignment(lcd::Alignment alignment) {
  if (alignment == this->alignment()) return;
  MessageToSignal routed(*this);
  lcd_->Alignment(alignment);
  emit alignmentChanged(alignment);
}

void LcdWidget::setSizeMode(lcd::AutoSizeMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  lcd_->AutoSize(mode);
  Fit();
  emit sizeModeChanged(mode);
}

void LcdWidget::paintEvent(QPaintEvent* event) { host_->Paint(*this, event->region(), background()); }

void LcdWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Fit();
}

// The box takes the widget's size unless the read-out sizes the box; the
// caption is then drawn again through the class's size rule.
void LcdWidget::Fit() {
  if (mode_ != lcd::AutoSizeMode::ContainerFitsLcd) host_->Resize(width(), height());
  MessageToSignal routed(*this);
  lcd_->Redisplay();
  update();
}

}  // namespace tarnwick
