/*
 * Describes one widget class to Qt Designer and supplies the XML from which a new instance is
 * made.
 */
#include "widgets/designer/DesignerWidget.h"

#include <utility>

namespace tarnwick {

DesignerWidget::DesignerWidget(QString className, QString header, QString toolTip, Factory factory, QObject* parent)
    : QObject(parent), className_(std::move(className)), header_(std::move(header)), toolTip_(std::move(toolTip)),
      factory_(factory) {}

QString DesignerWidget::group() const { return QStringLiteral("Tarnwick 95"); }

QString DesignerWidget::domXml() const {
  // The object name Designer gives a new one: "lcdWidget" for tarnwick::LcdWidget.
  QString object = className_.section(QStringLiteral("::"), -1);
  // Needs a non-empty class name, since the first character is accessed directly. A name without
  // "::" is used whole.
  object[0] = object[0].toLower();
  return QStringLiteral("<ui language=\"c++\"><widget class=\"%1\" name=\"%2\"/></ui>").arg(className_, object);
}

}  // namespace tarnwick
