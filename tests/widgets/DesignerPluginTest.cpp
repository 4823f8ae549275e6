// The Designer plug-in loads with QPluginLoader and offers the three widgets
// under "Tarnwick 95", each with its properties for the property editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <map>
#include <memory>
#include <string>

namespace {

// The assertions run from loading through to one created instance of each widget, so a plug-in
// that loads but cannot build its widgets still fails here.
TEST(DesignerPlugin, OffersTheThreeWidgetsWithTheirProperties) {
  int argc = 1;
  char name[] = "designer_plugin_tests";
  char* argv[] = {name, nullptr};
  // QApplication keeps a reference to argc and uses argv for its lifetime, so both are locals
  // declared ahead of it. It must exist before createWidget builds any QWidget.
  QApplication app(argc, argv);

  QPluginLoader loader(QStringLiteral(TARNWICK_DESIGNER_PLUGIN));
  QObject* plugin = loader.instance();
  ASSERT_NE(plugin, nullptr) << loader.errorString().toStdString();
  auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(plugin);
  ASSERT_NE(collection, nullptr);

  // A property each widget must show in the editor, and its header.
  const std::map<std::string, std::pair<const char*, const char*>> expected = {
      {"tarnwick::LcdWidget", {"caption", "widgets/LcdWidget.h"}},
      {"tarnwick::SignWidget", {"scrollAmount", "widgets/SignWidget.h"}},
      {"tarnwick::MeterWidget", {"percent", "widgets/MeterWidget.h"}},
  };
  const auto widgets = collection->customWidgets();
  // Checked before the loop, since an empty list would otherwise pass without a single widget
  // being examined.
  ASSERT_EQ(widgets.size(), 3);
  for (QDesignerCustomWidgetInterface* widget : widgets) {
    const std::string className = widget->name().toStdString();
    SCOPED_TRACE(className);
    const auto it = expected.find(className);
    ASSERT_NE(it, expected.end());
    EXPECT_EQ(widget->group(), "Tarnwick 95");
    EXPECT_EQ(widget->includeFile().toStdString(), it->second.second);
    EXPECT_TRUE(widget->domXml().contains("class=\"" + widget->name() + "\""));
    // Created without a parent, so the unique_ptr is the sole owner and deletes the widget at the
    // end of each pass.
    std::unique_ptr<QWidget> made(widget->createWidget(nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->metaObject()->className(), className);
    // indexOfProperty gives -1 for an unknown name, so the assertion must stop the test before the
    // index is used.
    const int index = made->metaObject()->indexOfProperty(it->second.first);
    ASSERT_GE(index, 0);
    EXPECT_TRUE(made->metaObject()->property(index).isWritable());
  }
}

}  // namespace
