// tarnwick-widgets: the display classes as widgets of an ordinary Qt window:
// a message sign across the top, a clock and a figure on LCDs, and a meter
// driven by a slider. With --screenshot FILE the window saves itself as PNG
// once the sign has scrolled a while, and the program ends.
#include <QApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QSlider>
#include <QTimer>
#include <iostream>

#include "widgets/LcdWidget.h"
#include "widgets/MeterWidget.h"
#include "widgets/SignWidget.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  QString screenshot;
  if (arguments.size() == 3 && arguments[1] == "--screenshot") {
    screenshot = arguments[2];
  } else if (arguments.size() != 1) {
    std::cerr << "usage: tarnwick-widgets [--screenshot FILE]\n";
    return 2;
  }

  QMainWindow window;
  window.setWindowTitle("Tarnwick 95 widgets");
  auto* central = new QWidget(&window);
  auto* grid = new QGridLayout(central);

  auto* sign = new tarnwick::SignWidget(central);
  sign->setForeground(QColor(255, 200, 0));
  sign->setInterval(25);
  sign->setCaption("Tarnwick 95 components in a Qt window");
  // Each time the message has gone through, it starts again.
  QObject::connect(sign, &tarnwick::SignWidget::finished, sign, &tarnwick::SignWidget::start);
  grid->addWidget(sign, 0, 0, 1, 2);

  auto* clock = new tarnwick::LcdWidget(central);
  clock->setForeground(QColor(0, 255, 0));
  clock->setUnlitSegments(true);
  clock->setAlignment(lcd::Alignment::Centred);
  clock->setBlinkingColon(true);
  auto showTime = [clock] { clock->setCaption(QTime::currentTime().toString("hh:mm:ss")); };
  showTime();
  auto* ticker = new QTimer(&window);
  QObject::connect(ticker, &QTimer::timeout, clock, showTime);
  ticker->start(500);  // the colon blinks at each update
  grid->addWidget(clock, 1, 0);

  auto* figure = new tarnwick::LcdWidget(central);
  figure->setForeground(QColor(255, 64, 64));
  grid->addWidget(figure, 1, 1);

  auto* meter = new tarnwick::MeterWidget(central);
  meter->setColourByLoad(true);
  grid->addWidget(meter, 2, 0, 1, 2);

  auto* slider = new QSlider(Qt::Horizontal, central);
  slider->setRange(0, 100);
  QObject::connect(slider, &QSlider::valueChanged, meter, &tarnwick::MeterWidget::setPercent);
  QObject::connect(slider, &QSlider::valueChanged, figure,
                   [figure](int value) { figure->setCaption(QString::number(value)); });
  slider->setValue(64);
  grid->addWidget(new QLabel("Load:", central), 3, 0, Qt::AlignRight);
  grid->addWidget(slider, 3, 1);

  window.setCentralWidget(central);
  window.show();

  if (!screenshot.isEmpty()) {
    QTimer::singleShot(1500, &window, [&window, screenshot] {
      const bool saved = window.grab().save(screenshot, "PNG");
      if (!saved) std::cerr << "tarnwick-widgets: cannot write " << screenshot.toStdString() << '\n';
      QApplication::exit(saved ? 0 : 1);
    });
  }
  return QApplication::exec();
}
