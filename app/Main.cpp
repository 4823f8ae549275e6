#include "app/Main.h"

#include <string_view>
#include <utility>

#include "app/ClockTexts.h"
#include "app/FittedReadout.h"
#include "app/MemoryFigures.h"
#include "app/modSettings.h"
#include "app/modWindow.h"
#include "automation/AutomationError.h"
#include "automation/InterfaceInfo.h"
#include "automation/Rounding.h"
#include "effects3d/C3D.h"
#include "effects3d/MeterColour.h"
#include "lcd/CLCD.h"
#include "platform/forms/App.h"
#include "platform/forms/Services.h"
#include "platform/os/MemoryStatus.h"
#include "resources/Icons.h"
#include "sysinfo/modSystemInfo.h"

namespace app {

namespace {

struct Place {
  double left, top, width, height;
};

struct LabelRow {
  int index;
  Place place;
  const char* caption;
};

// The heading labels, by index, as designed.
constexpr LabelRow kHeadings[] = {
    {0, {45, 3795, 345, 195}, "Date"},
    {1, {1785, 3795, 345, 195}, "Time"},
    {2, {45, 2565, 1545, 195}, "Free Physical Memory"},
    {3, {1785, 2550, 1395, 195}, "Free Virtual Memory"},
    {4, {3525, 2550, 1455, 195}, "Free Paging Memory"},
    {5, {3525, 3180, 1500, 195}, "Total Paging Memory"},
    {6, {45, 255, 1365, 195}, "Total Memory Load"},
    {7, {45, 810, 1590, 195}, "Physical Memory Load"},
    {8, {45, 1380, 1440, 195}, "Virtual Memory Load"},
    {9, {45, 1950, 1500, 195}, "Paging Memory Load"},
    {10, {1785, 3180, 1440, 195}, "Total Virtual Memory"},
    {11, {45, 3195, 1590, 195}, "Total Physical Memory"},
};

constexpr Place kMeters[] = {
    {45, 480, 3405, 285}, {45, 1035, 3405, 285}, {45, 1605, 3405, 285}, {45, 2175, 3405, 285}};
// The tops of the six identification labels, which share one left edge, width and height set in
// AddControls.
constexpr double kIdentificationTops[] = {495, 780, 1065, 1350, 1620, 1905};
constexpr Place kScans[] = {{45, 2790, 1695, 320},   {1785, 2790, 1695, 320}, {3525, 2790, 1860, 315},
                            {45, 3420, 1695, 320},   {1785, 3420, 1695, 320}, {3525, 3420, 1860, 320}};
constexpr Place kButtons[] = {{2010, 30, 465, 315}, {2490, 30, 465, 315}, {2970, 30, 465, 315}};
constexpr const char* kButtonCaptions[] = {"E", "O", "X"};

// What each caption of a button does, as a screen reader says it.
struct ButtonRole {
  const char* caption;
  const char* description;
};
constexpr ButtonRole kButtonRoles[] = {
    {"E", "Show every read-out"},      {"C", "Compact layout"},     {"O", "Keep above other windows"},
    {"F", "Stop keeping above"},       {"X", "Save the place and close"},
};

// The heading each read-out is named with, Scan(0) to Scan(5) (indexes of Label1).
constexpr std::size_t kScanHeading[] = {2, 3, 4, 11, 10, 5};
constexpr std::size_t kDateHeading = 0, kTimeHeading = 1, kFirstMeterHeading = 6;

// The caption and what the button then does.
void SetButton(platform::CommandButton& button, const char* caption) {
  button.Caption(caption);
  for (const ButtonRole& role : kButtonRoles) {
    if (std::string_view(role.caption) == caption) button.AccessibleDescription(role.description);
  }
}

constexpr platform::Colour kGreen = 65280;
constexpr platform::Colour kActiveTitleBar = 0x80000002;

// Which reading each memory read-out shows, Scan(0) to Scan(5).
constexpr std::size_t kScanReading[] = {1, 3, 5, 0, 2, 4};

// The memory routines in reading order (cells 0 to 5), all in their plain form.
using ReadingRoutine = std::string (*)(int);
// Totals and frees must alternate: RefreshMemory takes cells 0 and 1, 2 and 3, 4 and 5 as total
// and free of one kind of memory, and kScanReading points into the same order.
constexpr ReadingRoutine kReadingRoutines[] = {
    modSystemInfo::GetTotalPhysicalMemory, modSystemInfo::GetFreePhysicalMemory,
    modSystemInfo::GetTotalVirtualMemory,  modSystemInfo::GetFreeVirtualMemory,
    modSystemInfo::GetTotalPagingMemory,   modSystemInfo::GetFreePagingMemory,
};

void PlaceControl(platform::VisualControl& control, const Place& place) {
  control.SetBoundsTwips(place.left, place.top, place.width, place.height);
}

}  // namespace

Main::Main() : platform::Form("Main") {
  Caption("Tarnwick 95");
  Tag("Tarnwick");
  BorderStyle(platform::FormBorder::kFixedDialog);
  ControlBox(false);
  MaxButton(false);
  MinButton(false);
  ShowInTaskbar(false);
  DesktopWidget(true);
  Icon(resources::IdleIcon());
  // The design gives the client area's place; the window's outer edge lies a
  // frame further out. The frame's bottom edge is as wide as its sides, so the
  // title bar and top edge take the rest of its height.
  constexpr double kClientTopOffset = platform::kFrameHeightTwips - platform::kFrameSideTwips;
  Move(4275 - platform::kFrameSideTwips, 2460 - kClientTopOffset);
  SetClientSizeTwips(3525, 2535);
  AddControls();
  onLoad = [this] { Form_Load(); };
  onResize = [this] { Form_Resize(); };
  Command1->onClick = [this] { Command1_Click(); };
  Command2->onClick = [this] { Command2_Click(); };
  Command3->onClick = [this] { Command3_Click(); };
  // The desktop's ways of closing (the window manager, a signal) end the
  // monitor exactly as "X" does.
  onCloseRequest = [this] { Command3_Click(); };
  // When the display goes, what "X" saves is saved all the same, with no box
  // to show a failure in.
  onDisplayLost = [this] {
    if (!std::exchange(closing_, true)) modSettings::SaveWindowSettings(*this, modSettings::FailureReport::kStandardErrorOnly);
  };
  Timer1->onTimer = [this] { Timer1_Timer(); };
  RegisterRoutine("RefreshForm", [](std::span<automation::Variant> arguments) {
    auto* form = dynamic_cast<platform::Form*>(arguments.empty() ? nullptr : arguments[0].ToObject().get());
    if (!form) automation::RuntimeError::Raise(automation::RuntimeError::kTypeMismatch, "RefreshForm");
    RefreshForm(*form);
    return automation::Variant();
  });
}

Main::~Main() = default;

void Main::Form_Load() {
  modSettings::LoadWindowSettings(*this);
  SetButton(*Command1, Height() < kCompactBelow ? "E" : "C");
  SetButton(*Command2, modWindow::bOnTop != 0 ? "F" : "O");

  o3D = std::make_shared<effects3d::C3D>();
  DressHeadings();

  Label2[0]->Caption(modSystemInfo::GetRegisteredOwner());
  Label2[1]->Caption(modSystemInfo::GetRegisteredOrganization());
  Label2[2]->Caption(modSystemInfo::GetProcessorInfo());
  Label2[3]->Caption(modSystemInfo::GetOSName());
  Label2[4]->Caption(modSystemInfo::GetOSBuild());
  Label2[5]->Caption(modSystemInfo::GetOSVersion());
  DressIdentification();

  timeSeparator_ = LocaleTimeSeparator();
  const platform::DateTime now = platform::Services::CurrentClock().Now();
  oDateLCD = std::make_shared<lcd::CLCD>();
  oDateLCD->ShowUnlitSegments(false);
  oDateLCD->Alignment(lcd::Alignment::Centred);
  if (oDateLCD->ForeColor() != kGreen) oDateLCD->ForeColor(kGreen);
  oDateLCD->AutoSize(lcd::AutoSizeMode::LcdFitsContainer);
  oDateLCD->Container(picDate);
  oDateLCD->Caption(DateText(now));

  oTimeLCD = std::make_shared<lcd::CLCD>();
  oTimeLCD->ShowUnlitSegments(false);
  oTimeLCD->BlinkColon(true);
  oTimeLCD->Alignment(lcd::Alignment::Centred);
  oTimeLCD->ForeColor(kGreen);
  oTimeLCD->AutoSize(lcd::AutoSizeMode::LcdFitsContainer);
  oTimeLCD->Container(pictime);
  oTimeLCD->Caption(TimeText(now, timeSeparator_));

  RefreshMemory(true);

  Timer1->Interval(1000);
  Timer1->Enabled(true);
}

// A resize crops or grows the form's image, and a layout switch redraws
// captions beside the meters: the next refresh draws everything afresh.
void Main::Form_Resize() {
  ForgetShownFigures();
  RefreshForm(*this);
}

void Main::ForgetShownFigures() {
  shownReadouts_ = {};
  shownMeters_ = {};
}

// A label's caption with a drop shadow, in the title-bar colour and the
// label's own font. The headings set Style 5; the identification labels keep it.
void Main::DressCaption(const std::shared_ptr<platform::Label>& label, bool setStyle) {
  // The meters leave their own colour, size and weight in o3D, so these are set again for each
  // label. The label is handed over last, once all settings are in place.
  o3D->ForeColor(kActiveTitleBar);
  if (setStyle) o3D->Style(effects3d::Style::DropShadow);
  o3D->Shadow(effects3d::Shadow::Light);
  o3D->FontName(label->FontName());
  o3D->FontSize(automation::ToInteger(label->FontSize()));
  o3D->FontBold(label->FontBold());
  o3D->FontItalic(label->FontItalic());
  o3D->Caption(label);
}

void Main::DressHeadings() {
  for (auto& label : Label1) DressCaption(label, true);
}

// Relies on DressHeadings having run before on the same o3D: the drop shadow style it set is still
// in force here.
void Main::DressIdentification() {
  for (auto& label : Label2) DressCaption(label, false);
}

void Main::Command1_Click() {
  if (Height() < kCompactBelow) {
    Height(kFullHeight);
    Width(kFullWidth);
    DressHeadings();
    DressIdentification();
    SetButton(*Command1, "C");
  } else {
    Height(kCompactHeight);
    Width(kCompactWidth);
    SetButton(*Command1, "E");
  }
}

void Main::Command2_Click() {
  modWindow::bOnTop = modWindow::bOnTop == -1 ? 0 : -1;
  modWindow::SetWindowOnTop(*this, modWindow::bOnTop);
  SetButton(*Command2, modWindow::bOnTop == -1 ? "F" : "O");
}

void Main::Command3_Click() {
  if (std::exchange(closing_, true)) return;
  // Saved before Unload, while the form still has its place and size to read. A failed save does
  // not keep the window open; it only turns the exit status into 1.
  const bool saved = modSettings::SaveWindowSettings(*this);
  Unload();
  platform::App::End(saved ? 0 : 1);
}

void Main::Timer1_Timer() {
  oTimeLCD->Container(pictime);
  oTimeLCD->Caption(TimeText(platform::Services::CurrentClock().Now(), timeSeparator_));
  // Counts 1 and 2 return here and 3 goes on, so memory is read every third tick, about every
  // three seconds.
  if (++nTicks <= 2) return;
  nTicks = 0;
  // Shows the busy icon while the readings are taken and drawn; the idle one returns after
  // RefreshMemory.
  ScanView->Picture(Picture1->Picture());
  RefreshMemory(false);
  ScanView->Picture(Picture2->Picture());
}

void Main::RefreshMemory(bool startUp) {
  nReadings = {};
  {
    // The seven routines of one refresh share one reading of the system.
    const platform::MemoryStatusSnapshot snapshot;
    for (std::size_t cell = 0; cell < 6; ++cell) nReadings[cell] = ReadLeadingNumber(kReadingRoutines[cell](0));
    nReadings[6] = ReadLeadingNumber(modSystemInfo::GetMemoryLoad());
  }
  for (std::size_t j = 0; j < 3; ++j) nReadings[7 + j] = LoadPercent(nReadings[2 * j], nReadings[2 * j + 1]);

  if (!oMemoryLCD) oMemoryLCD = std::make_shared<lcd::CLCD>();
  if (startUp) {
    oMemoryLCD->ForeColor(kGreen);
    oMemoryLCD->ShowUnlitSegments(false);
    oMemoryLCD->AutoSize(lcd::AutoSizeMode::LcdFitsContainer);
  }
  if (startUp) ForgetShownFigures();
  if (!fittedReadout_) fittedReadout_ = std::make_unique<FittedReadout>();
  for (std::size_t k = 0; k < 6; ++k) {
    ShownReadout shown{.figure = std::to_string(nReadings[kScanReading[k]]), .fore = oMemoryLCD->ForeColor(),
                       .back = oMemoryLCD->BackColor(), .unlit = oMemoryLCD->ShowUnlitSegments(),
                       .alignment = oMemoryLCD->Alignment()};
    // The same figure in the same colours would draw the same pixels again.
    if (shownReadouts_[k] == shown) continue;
    oMemoryLCD->Container(Scan[k]);
    oMemoryLCD->Caption(shown.figure);
    fittedReadout_->Fit(*oMemoryLCD, *Scan[k], shown.figure);
    shownReadouts_[k] = std::move(shown);
  }

  for (std::size_t j = 0; j < 4; ++j) {
    const std::int64_t load = nReadings[j + 6];
    o3D->SolidMeter(false);
    o3D->ForeColor(0);
    o3D->FontBold(true);
    o3D->FontSize(10);
    const platform::Colour colour = effects3d::MeterColour(load);
    if (o3D->FillColor() != colour) o3D->FillColor(colour);
    const auto percent = static_cast<std::int16_t>(std::clamp<std::int64_t>(load, -32768, 32767));
    // A meter paints its whole place, outline and interior, so what it showed
    // before does not matter: only its own figure and look do.
    ShownMeter shown{.percent = percent, .fill = o3D->FillColor(), .fore = o3D->ForeColor(), .ground = BackColor(),
                     .fontName = o3D->FontName(), .fontSize = o3D->FontSize(), .style = o3D->Style(),
                     .shadow = o3D->Shadow(), .bold = o3D->FontBold(), .italic = o3D->FontItalic(),
                     .underline = o3D->FontUnderline(), .strikethru = o3D->FontStrikethru(),
                     .showPercent = o3D->ShowPercent(), .solid = o3D->SolidMeter()};
    if (shownMeters_[j] == shown) continue;
    o3D->PercentMeter(Meter[j], percent);
    shownMeters_[j] = std::move(shown);
  }
}

// Fires without waiting between ticks, so RunTicks(3) on a freshly loaded form gives one memory
// refresh; zero or less does nothing.
void Main::RunTicks(int n) {
  for (int i = 0; i < n; ++i) Timer1->Fire();
}

void Main::RefreshForm(platform::Form& form) {
  for (int i = 0; i < form.ControlsCount(); ++i) {
    const std::shared_ptr<platform::Control> control = form.Controls(i);
    // A control that cannot repaint (the timer has no Refresh) is passed over,
    // without the cost of raising and catching the error a call would raise.
    if (control->Interface().Find("Refresh", automation::MemberKind::Method) == nullptr) continue;
    try {
      control->Call("Refresh");
    } catch (const automation::AutomationError&) {
      // One that fails to repaint is passed over too.
    }
  }
}

void Main::AddControls() {
  std::shared_ptr<platform::CommandButton>* buttons[] = {&Command1, &Command2, &Command3};
  for (int i = 0; i < 3; ++i) {
    auto button = Add<platform::CommandButton>("Command" + std::to_string(i + 1));
    PlaceControl(*button, kButtons[i]);
    SetButton(*button, kButtonCaptions[i]);
    button->FontBold(true);
    *buttons[i] = button;
  }
  for (const LabelRow& row : kHeadings) {
    auto label = Add<platform::Label>("Label1", row.index);
    PlaceControl(*label, row.place);
    label->Caption(row.caption);
    label->AutoSize(true);
    Label1[static_cast<std::size_t>(row.index)] = label;
  }
  for (int i = 0; i < 4; ++i) {
    auto meter = Add<platform::Label>("Meter", i);
    PlaceControl(*meter, kMeters[i]);
    meter->BorderStyle(1);
    Meter[static_cast<std::size_t>(i)] = meter;
  }
  for (int i = 0; i < 6; ++i) {
    auto label = Add<platform::Label>("Label2", i);
    PlaceControl(*label, {3585, kIdentificationTops[i], 1785, 255});
    label->BorderStyle(1);
    Label2[static_cast<std::size_t>(i)] = label;
  }
  for (int i = 0; i < 6; ++i) {
    auto box = Add<platform::PictureBox>("Scan", i);
    PlaceControl(*box, kScans[i]);
    Scan[static_cast<std::size_t>(i)] = box;
  }
  picDate = Add<platform::PictureBox>("picDate");
  PlaceControl(*picDate, {45, 4020, 1695, 320});
  pictime = Add<platform::PictureBox>("pictime");
  PlaceControl(*pictime, {1785, 4020, 1695, 320});

  auto iconBox = [this](const char* name, const Place& place, platform::PictureRef picture, bool visible) {
    auto box = Add<platform::PictureBox>(name);
    PlaceControl(*box, place);
    box->AutoSize(true);
    box->Picture(std::move(picture));
    box->Visible(visible);
    return box;
  };
  ScanView = iconBox("ScanView", {4860, 3810, 540, 540}, resources::IdleIcon(), true);
  Picture1 = iconBox("Picture1", {13860, 9480, 540, 540}, resources::BusyIcon(), false);
  Picture2 = iconBox("Picture2", {14415, 9480, 540, 540}, resources::IdleIcon(), false);

  Timer1 = Add<platform::Timer>("Timer1");

  // Screen readers name each read-out and meter with the caption drawn above it.
  const auto heading = [this](std::size_t index) { return Label1[index]->Caption(); };
  for (std::size_t k = 0; k < Scan.size(); ++k) Scan[k]->AccessibleName(heading(kScanHeading[k]));
  picDate->AccessibleName(heading(kDateHeading));
  pictime->AccessibleName(heading(kTimeHeading));
  for (std::size_t j = 0; j < Meter.size(); ++j) Meter[j]->AccessibleName(heading(kFirstMeterHeading + j));
  ScanView->AccessibleName("Refresh indicator");
  ScanView->AccessibleDescription("Shows busy while the memory figures are read");
}

}  // namespace app
