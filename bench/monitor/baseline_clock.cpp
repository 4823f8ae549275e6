// The yardstick for the monitor's footprint: a minimal Qt Widgets program
// that shows a seven-segment clock and six labels, updated once a second.
#include <QApplication>
#include <QDateTime>
#include <QLCDNumber>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <array>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Baseline clock"));
  auto* layout = new QVBoxLayout(&window);
  auto* clock = new QLCDNumber(8, &window);
  clock->setSegmentStyle(QLCDNumber::Flat);
  layout->addWidget(clock);
  std::array<QLabel*, 6> labels{};
  for (auto& label : labels) {
    label = new QLabel(&window);
    layout->addWidget(label);
  }
  auto update = [&] {
    const QDateTime now = QDateTime::currentDateTime();
    clock->display(now.toString(QStringLiteral("HH:mm:ss")));
    for (std::size_t i = 0; i < labels.size(); ++i) {
      labels[i]->setText(QStringLiteral("Reading %1: %2").arg(i).arg(now.toSecsSinceEpoch() % 100000));
    }
  };
  update();
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, update);
  timer.start(1000);
  window.resize(365, 295);
  window.show();
  return QApplication::exec();
}
