/*
 * Answers questions about a read-only text from the string and screen rectangle its subclass
 * supplies, keeping nothing between calls.
 */
#include "platform/qt/ReadOnlyText.h"

#include <algorithm>

namespace platform {

QString ReadOnlyText::text(int startOffset, int endOffset) const {
  const QString whole = ShownText();
  // A negative or too large end means the end of the text; settling it first gives the clamp below
  // a valid upper bound.
  if (endOffset < 0 || endOffset > whole.size()) endOffset = static_cast<int>(whole.size());
  startOffset = std::clamp(startOffset, 0, endOffset);
  return whole.mid(startOffset, endOffset - startOffset);
}

QRect ReadOnlyText::characterRect(int offset) const {
  const int count = characterCount();
  if (offset < 0 || offset >= count) return {};
  const QRect bounds = TextBounds();
  // Multiplying before dividing makes neighbours share an edge: 10 pixels over 3 characters split
  // at 0, 3, 6 and 10.
  const int left = bounds.left() + bounds.width() * offset / count;
  const int right = bounds.left() + bounds.width() * (offset + 1) / count;
  return {left, bounds.top(), right - left, bounds.height()};
}

int ReadOnlyText::offsetAtPoint(const QPoint& point) const {
  const int count = characterCount();
  const QRect bounds = TextBounds();
  if (count == 0 || !bounds.contains(point)) return -1;
  return std::min(count - 1, (point.x() - bounds.left()) * count / std::max(bounds.width(), 1));
}

// The whole text is one run without attributes, its end never before the offset asked about.
QString ReadOnlyText::attributes(int offset, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = std::max(offset, characterCount());
  return {};
}

}  // namespace platform
