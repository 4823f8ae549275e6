#pragma once
// One of our widgets as Qt Designer sees it: its class, header, group and
// a first instance in the form editor.
#include <QIcon>
#include <QString>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace tarnwick {

class DesignerWidget : public QObject, public QDesignerCustomWidgetInterface {
  Q_OBJECT
  Q_INTERFACES(QDesignerCustomWidgetInterface)

 public:
  using Factory = QWidget* (*)(QWidget* parent);
  // className as C++ names it ("tarnwick::LcdWidget"); header as clients include it.
  DesignerWidget(QString className, QString header, QString toolTip, Factory factory, QObject* parent);

  QString name() const override { return className_; }
  QString group() const override;
  QString toolTip() const override { return toolTip_; }
  QString whatsThis() const override { return toolTip_; }
  QString includeFile() const override { return header_; }
  QIcon icon() const override { return QIcon(); }
  bool isContainer() const override { return false; }
  QWidget* createWidget(QWidget* parent) override { return factory_(parent); }
  bool isInitialized() const override { return initialized_; }
  void initialize(QDesignerFormEditorInterface*) override { initialized_ = true; }
  QString domXml() const override;

 private:
  QString className_, header_, toolTip_;
  Factory factory_;
  bool initialized_ = false;
};

}  // namespace tarnwick
