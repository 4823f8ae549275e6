/*
 * Keeps the address of the part last registered, which must outlive its use.
 */
#include "platform/qt/WidgetsPart.h"

namespace platform {

namespace {
const WidgetsPart* registered = nullptr;
}

void UseWidgetsPart(const WidgetsPart& part) { registered = &part; }

const WidgetsPart* RegisteredWidgetsPart() { return registered; }

}  // namespace platform
