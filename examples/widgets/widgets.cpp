// tarnwick-widgets: the display classes as widgets of an ordinary Qt window:
// a message sign across the top, a clock and a figure on LCDs, and a meter
// driven by a slider. With --screenshot FILE the window saves itself as PNG
// once the sign has scrolled a while, and the program ends.
#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QSlider>
#include <QTimer>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/os/OutputFile.h"
#include "platform/qt/DisplayProbe.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/StartUp.h"
#include "widgets/LcdWidget.h"
#include "widgets/MeterWidget.h"
#include "widgets/SignWidget.h"

namespace {

constexpr const char* kUsage =
    "Usage: tarnwick-widgets [--screenshot FILE]\n"
    "Shows the Tarnwick 95 widgets in a Qt window: a message sign, a clock and a\n"
    "figure on LCDs, and a meter that the slider drives.\n"
    "\n"
    "  --screenshot FILE  render the window without a display once the sign has\n"
    "                     scrolled a while, save it as a PNG and exit (- for standard\n"
    "                     output; a pipe or a character device is written in place)\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Exit status: 0 success; 1 a failure while doing the job (a picture that cannot\n"
    "be written); 2 a usage error, or no display that can be opened.\n";

int UsageError(const std::string& message) {
  std::cerr << "tarnwick-widgets: " << message << "\n" << kUsage;
  return platform::ExitStatus::kUsage;
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetProgramIdentity({"tarnwick-widgets", "Tarnwick95Widgets", nullptr, false});
  QString screenshot;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      std::cout << kUsage;
      return platform::ExitStatus::kSuccess;
    } else if (option == "--version") {
      std::cout << "tarnwick-widgets " TARNWICK_VERSION "\n";
      return platform::ExitStatus::kSuccess;
    } else if (option == "--screenshot") {
      if (i + 1 >= argc) return UsageError("--screenshot needs a value");
      screenshot = QString::fromLocal8Bit(argv[++i]);
    } else {
      return UsageError("unknown option '" + option + "'");
    }
  }
  // Qt aborts when it cannot open its platform: the display is asked first,
  // and a screenshot needs none.
  if (!screenshot.isEmpty()) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  } else if (const auto problem = platform::DisplayProblem()) {
    std::cerr << "tarnwick-widgets: " << *problem << '\n';
    return platform::ExitStatus::kUsage;
  }
  platform::EnsureGuiApplication();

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
      // Written as the other programs write their pictures: '-' and pipes in
      // place, a folder or device refused, a file replaced whole.
      QByteArray encoded;
      QBuffer buffer(&encoded);
      platform::OutputFile file(screenshot.toStdString());
      const bool saved = buffer.open(QIODevice::WriteOnly) && window.grab().save(&buffer, "PNG") && file.Status() &&
                         file.Write(std::string_view(encoded.constData(), static_cast<std::size_t>(encoded.size()))) == 0 &&
                         file.Commit();
      if (!saved) std::cerr << "tarnwick-widgets: cannot write " << file.Problem() << '\n';
      QApplication::exit(saved ? platform::ExitStatus::kSuccess : platform::ExitStatus::kFailure);
    });
  }
  const int status = QApplication::exec();
  // As in the other programs, the process ends here: the application object
  // is torn down at exit after caches of Qt's own it reaches into.
  std::cout.flush();
  std::cerr.flush();
  std::_Exit(status);
}
