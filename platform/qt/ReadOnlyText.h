#pragma once
// The text interface of an object whose text is read, never edited or
// selected: a read-out's figure, a sign's caption. Offsets count UTF-16
// units, as the toolkit's strings do.
#include <QAccessibleTextInterface>
#include <QRect>
#include <QString>

namespace platform {

class ReadOnlyText : public QAccessibleTextInterface {
 public:
  virtual QString ShownText() const = 0;
  // Where the whole text shows, in screen coordinates.
  virtual QRect TextBounds() const = 0;

  void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override { return static_cast<int>(ShownText().size()); }
  // Where each character lies is not kept: each gets an equal share of the bounds.
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override;
};

}  // namespace platform
