/*
 * Builds the list of widgets offered to Qt Designer, one DesignerWidget for each, pairing a class
 * name and header with a function that creates an instance.
 */
#include "widgets/designer/DesignerCollection.h"

#include "widgets/LcdWidget.h"
#include "widgets/MeterWidget.h"
#include "widgets/SignWidget.h"
#include "widgets/designer/DesignerWidget.h"

namespace tarnwick {

DesignerCollection::DesignerCollection(QObject* parent) : QObject(parent) {
  // The last argument makes the collection the QObject parent, which deletes the entries; widgets_
  // just points to them. The lambdas must stay without captures to convert to the Factory function
  // pointer.
  widgets_ = {
      new DesignerWidget("tarnwick::LcdWidget", "widgets/LcdWidget.h", "A seven-segment LCD read-out",
                         [](QWidget* p) -> QWidget* {
                           auto* lcd = new LcdWidget(p);
                           lcd->setCaption("12:34");
                           return lcd;
                         },
                         this),
      new DesignerWidget("tarnwick::SignWidget", "widgets/SignWidget.h", "A dot-matrix message sign",
                         [](QWidget* p) -> QWidget* { return new SignWidget(p); }, this),
      new DesignerWidget("tarnwick::MeterWidget", "widgets/MeterWidget.h", "A 3-D percentage meter",
                         [](QWidget* p) -> QWidget* { return new MeterWidget(p); }, this),
  };
}

}  // namespace tarnwick
