/*
 * Edits one TCronTrigger: a shared start time and date at the top, and a stacked page of details
 * for each kind. Load copies a trigger into the widgets and keeps it as FBase. Trigger builds a
 * new trigger from FBase plus the widgets of the page on show, so fields that page does not cover
 * pass through unchanged. Each widget change runs UpdateState, which enables the controls that fit
 * the chosen radio buttons, shows the trigger's Problem text and emits Changed. Weekday and month
 * choices are bit masks: bit i is weekday i counted from Sunday, or month i counted from January.
 */
#include "ui/tasks/TriggerPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

const char* const kWeekdayLabels[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kWeekdayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthLabels[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Same order as the pages are added in Build, so each enum value is also that page's stack index.
enum { kOncePage, kDailyPage, kWeeklyPage, kMonthlyPage, kNoDetailsPage };

// Boot has no detail page and gets the empty one.
int PageOf(TTriggerKind kind) {
  switch (kind) {
    case TTriggerKind::Once:
      return kOncePage;
    case TTriggerKind::Daily:
      return kDailyPage;
    case TTriggerKind::Weekly:
      return kWeeklyPage;
    case TTriggerKind::MonthlyDate:
    case TTriggerKind::MonthlyDow:
      return kMonthlyPage;
    case TTriggerKind::Boot:
      break;
  }
  return kNoDetailsPage;
}

QSpinBox* NewSpin(const char* name, int lo, int hi) {
  auto* spin = new QSpinBox;
  spin->setObjectName(name);
  spin->setRange(lo, hi);
  return spin;
}

}  // namespace

TTriggerPanel::TTriggerPanel(QWidget* parent) : QWidget(parent) { Build(); }

void TTriggerPanel::Build() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel("Select the time and day you want this task to start."));
  auto* when = new QHBoxLayout;
  FTime = new QTimeEdit;
  FTime->setObjectName("dtpStartTime");
  FTime->setDisplayFormat("HH:mm");
  FDate = new QDateEdit;
  FDate->setObjectName("dtpStartDate");
  FDate->setCalendarPopup(true);
  FDate->setDisplayFormat("yyyy-MM-dd");
  FDateLabel = new QLabel("Start date:");
  when->addWidget(new QLabel("Start time:"));
  when->addWidget(FTime);
  when->addSpacing(12);
  when->addWidget(FDateLabel);
  when->addWidget(FDate);
  when->addStretch();
  layout->addLayout(when);
  FPages = new QStackedWidget;
  FPages->addWidget(BuildOnce());
  FPages->addWidget(BuildDaily());
  FPages->addWidget(BuildWeekly());
  FPages->addWidget(BuildMonthly());
  // The empty page, for kinds with no details, such as a boot trigger.
  FPages->addWidget(new QWidget);
  layout->addWidget(FPages);
  FProblem = new QLabel;
  FProblem->setObjectName("lblTriggerProblem");
  FProblem->setWordWrap(true);
  FProblem->setStyleSheet("color: #a00000");
  layout->addWidget(FProblem);
  layout->addStretch();

  // These connections come after all pages are built, because the widget pointers they use are set
  // by the Build functions.
  auto changed = [this] { UpdateState(); };
  connect(FTime, &QTimeEdit::timeChanged, this, changed);
  connect(FDate, &QDateEdit::dateChanged, this, changed);
  for (QCheckBox* box : FWeekdays) connect(box, &QCheckBox::toggled, this, changed);
  for (QCheckBox* box : FMonths) connect(box, &QCheckBox::toggled, this, changed);
  for (QRadioButton* radio : {FEveryDay, FEveryNDays, FByDay, FByWeek})
    connect(radio, &QRadioButton::toggled, this, changed);
  connect(FRepeat, &QCheckBox::toggled, this, changed);
  for (QSpinBox* spin : {FRepeatCount, FDays, FWeeks, FDay})
    connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, changed);
  connect(FRepeatUnit, qOverload<int>(&QComboBox::currentIndexChanged), this, changed);
  connect(FWeek, qOverload<int>(&QComboBox::currentIndexChanged), this, changed);
  connect(FWeekday, qOverload<int>(&QComboBox::currentIndexChanged), this, changed);
}

QWidget* TTriggerPanel::BuildOnce() {
  auto* page = new QWidget;
  page->setObjectName("pnlOnce");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel("The task runs once, at the start time on the start date."));
  layout->addStretch();
  return page;
}

QWidget* TTriggerPanel::BuildDaily() {
  auto* page = new QWidget;
  page->setObjectName("pnlDaily");
  auto* grid = new QGridLayout(page);
  FEveryDay = new QRadioButton("Every d&ay");
  FEveryDay->setObjectName("rbEveryDay");
  FEveryDay->setChecked(true);
  FRepeat = new QCheckBox("Repeat task every ");
  FRepeat->setObjectName("chkRepeat");
  // The repeat count runs from 1 to 60, and the unit picks minutes or hours, so a repeat spans 1
  // minute to 60 hours.
  FRepeatCount = NewSpin("spnRepeat", 1, 60);
  FRepeatUnit = new QComboBox;
  FRepeatUnit->setObjectName("cbbRepeatUnit");
  FRepeatUnit->addItems({"minute(s)", "hour(s)"});
  FEveryNDays = new QRadioButton("&Every");
  FEveryNDays->setObjectName("rbEveryNDays");
  // Every N days starts at 2, because an interval of 1 is the Every day choice.
  FDays = NewSpin("spnDays", 2, 7);
  grid->addWidget(FEveryDay, 0, 0);
  auto* repeat = new QHBoxLayout;
  repeat->addWidget(FRepeat);
  repeat->addWidget(FRepeatCount);
  repeat->addWidget(FRepeatUnit);
  repeat->addStretch();
  grid->addLayout(repeat, 0, 1);
  grid->addWidget(FEveryNDays, 1, 0);
  auto* days = new QHBoxLayout;
  days->addWidget(FDays);
  days->addWidget(new QLabel("days"));
  days->addStretch();
  grid->addLayout(days, 1, 1);
  grid->setRowStretch(2, 1);
  return page;
}

QWidget* TTriggerPanel::BuildWeekly() {
  auto* page = new QWidget;
  page->setObjectName("pnlWeekly");
  auto* layout = new QVBoxLayout(page);
  auto* every = new QHBoxLayout;
  FWeeks = NewSpin("spnWeeks", 1, 52);
  every->addWidget(new QLabel("Every"));
  every->addWidget(FWeeks);
  every->addWidget(new QLabel("weeks"));
  every->addStretch();
  layout->addLayout(every);
  auto* days = new QGridLayout;
  // Monday first, as a week reads; the bits stay Sunday 1 ... Saturday 64.
  for (int i = 0; i < 7; ++i) {
    // i=0 gives day 1 (Mon) and i=6 gives day 0 (Sun); with four columns, Mon–Thu fill the first
    // row and Fri–Sun the second.
    const int day = (i + 1) % 7;
    FWeekdays[day] = new QCheckBox(kWeekdayLabels[day]);
    FWeekdays[day]->setObjectName(QString("chk") + kWeekdayLabels[day]);
    days->addWidget(FWeekdays[day], i / 4, i % 4);
  }
  layout->addLayout(days);
  layout->addStretch();
  return page;
}

QWidget* TTriggerPanel::BuildMonthly() {
  auto* page = new QWidget;
  page->setObjectName("pnlMonthly");
  auto* grid = new QGridLayout(page);
  FByDay = new QRadioButton("&Day");
  FByDay->setObjectName("rbDay");
  FByDay->setChecked(true);
  FDay = NewSpin("spnDay", 1, 31);
  FByWeek = new QRadioButton("T&he");
  FByWeek->setObjectName("rbThe");
  FWeek = new QComboBox;
  FWeek->setObjectName("cbbWeek");
  // Combo index i stands for week i+1, and the fifth entry is the last week; Load and Trigger
  // convert with the same offset.
  FWeek->addItems({"First", "Second", "Third", "Forth", "Last"});
  FWeekday = new QComboBox;
  FWeekday->setObjectName("cbbWeekday");
  for (const char* name : kWeekdayNames) FWeekday->addItem(name);
  grid->addWidget(FByDay, 0, 0);
  grid->addWidget(FDay, 0, 1);
  grid->addWidget(FByWeek, 1, 0);
  auto* week = new QHBoxLayout;
  week->addWidget(FWeek);
  week->addWidget(FWeekday);
  week->addStretch();
  grid->addLayout(week, 1, 1);
  auto* months = new QGridLayout;
  for (int i = 0; i < 12; ++i) {
    FMonths[i] = new QCheckBox(kMonthLabels[i]);
    FMonths[i]->setObjectName(QString("chk") + kMonthLabels[i]);
    months->addWidget(FMonths[i], i / 6, i % 6);
  }
  grid->addLayout(months, 2, 0, 1, 2);
  grid->setRowStretch(3, 1);
  return page;
}

void TTriggerPanel::Load(const TCronTrigger& t) {
  // Kept so that Trigger can return the fields that no widget on the current page shows.
  FBase = t;
  // Blocks only this panel's own signals, so Changed is not emitted while Load runs, not even by
  // the UpdateState at its end; the child widgets still call UpdateState as each one is set.
  const QSignalBlocker block(this);
  FTime->setTime(QTime(t.Hour, t.Minute));
  FDate->setDate(QDate(t.BeginYear, t.BeginMonth, t.BeginDay));
  const bool repeats = t.RepeatMinutes > 0;
  // Whole hours are shown in hours: 120 minutes gives 2 hour(s) and 45 minutes gives 45 minute(s);
  // with no repeat, the count rests at 1.
  const bool hours = repeats && t.RepeatMinutes % 60 == 0;
  FEveryDay->setChecked(t.DaysInterval <= 1);
  FEveryNDays->setChecked(t.DaysInterval > 1);
  // The spin box cannot go below 2, so a one-day interval leaves it at 2, ready for when the user
  // switches to Every N days.
  FDays->setValue(std::max(2, t.DaysInterval));
  FRepeat->setChecked(repeats);
  FRepeatUnit->setCurrentIndex(hours ? 1 : 0);
  FRepeatCount->setValue(repeats ? (hours ? t.RepeatMinutes / 60 : t.RepeatMinutes) : 1);
  FWeeks->setValue(std::max(1, t.WeeksInterval));
  // For example, Weekdays 34 (bits 1 and 5) ticks Mon and Fri.
  for (int i = 0; i < 7; ++i) FWeekdays[i]->setChecked(t.Weekdays & (1 << i));
  for (int i = 0; i < 12; ++i) FMonths[i]->setChecked(t.Months & (1 << i));
  FByWeek->setChecked(t.Kind == TTriggerKind::MonthlyDow);
  FByDay->setChecked(t.Kind != TTriggerKind::MonthlyDow);
  // The day spin box shows the lowest day set in Days, so Days 0b100 gives day 3; with no day set,
  // it falls back to the start date's day.
  int day = 1;
  for (int i = 0; i < 31; ++i)
    if (t.Days & (1 << i)) {
      day = i + 1;
      break;
    }
  FDay->setValue(t.Days ? day : t.BeginDay);
  // Week 1 to 5 maps to combo index 0 to 4; out-of-range values are clamped first, so 0 shows
  // First and 7 shows Last.
  FWeek->setCurrentIndex(std::clamp(t.Week, 1, 5) - 1);
  // The lowest set bit of Weekdays wins; with no bit set, the combo shows the weekday of the start
  // date.
  int weekday = WeekdayOf(t.BeginYear, t.BeginMonth, t.BeginDay);
  for (int i = 0; i < 7; ++i)
    if (t.Weekdays & (1 << i)) {
      weekday = i;
      break;
    }
  FWeekday->setCurrentIndex(weekday);
  FPages->setCurrentIndex(PageOf(t.Kind));
  // Only once and daily triggers use the start date, so it is hidden for the other kinds; a boot
  // trigger has no start time either.
  const bool dated = t.Kind == TTriggerKind::Once || t.Kind == TTriggerKind::Daily;
  FDate->setVisible(dated);
  FDateLabel->setVisible(dated);
  FTime->setEnabled(t.Kind != TTriggerKind::Boot);
  UpdateState();
}

TCronTrigger TTriggerPanel::Trigger() const {
  // Starting from FBase keeps fields the current page has no widget for; the once page and the
  // empty page return FBase's kind unchanged.
  TCronTrigger t = FBase;
  t.Hour = FTime->time().hour();
  t.Minute = FTime->time().minute();
  // The date is read even while hidden, so kinds without a date carry whatever Load put there.
  const QDate date = FDate->date();
  t.BeginYear = date.year();
  t.BeginMonth = date.month();
  t.BeginDay = date.day();
  switch (FPages->currentIndex()) {
    case kDailyPage:
      t.Kind = TTriggerKind::Daily;
      t.DaysInterval = FEveryDay->isChecked() ? 1 : FDays->value();
      // Repeating applies only to Every day: 2 hour(s) gives 120 and 15 minute(s) gives 15; with
      // Every N days the value is 0.
      t.RepeatMinutes = FEveryDay->isChecked() && FRepeat->isChecked()
                            ? FRepeatCount->value() * (FRepeatUnit->currentIndex() == 1 ? 60 : 1)
                            : 0;
      break;
    case kWeeklyPage:
      t.Kind = TTriggerKind::Weekly;
      t.WeeksInterval = FWeeks->value();
      t.Weekdays = 0;
      for (int i = 0; i < 7; ++i)
        if (FWeekdays[i]->isChecked()) t.Weekdays |= 1 << i;
      break;
    case kMonthlyPage:
      // Months is rebuilt from the boxes, so Jan and Jul give bits 0 and 6, which is 65.
      t.Months = 0;
      for (int i = 0; i < 12; ++i)
        if (FMonths[i]->isChecked()) t.Months |= 1 << i;
      if (FByWeek->isChecked()) {
        t.Kind = TTriggerKind::MonthlyDow;
        t.Week = FWeek->currentIndex() + 1;
        // The weekday becomes a one-bit mask, so Wednesday (index 3) gives 8; Days keeps FBase's
        // value.
        t.Weekdays = 1 << FWeekday->currentIndex();
      } else {
        t.Kind = TTriggerKind::MonthlyDate;
        // Day 15 gives 1 << 14; Week and Weekdays keep FBase's values.
        t.Days = 1 << (FDay->value() - 1);
      }
      break;
    default:
      break;
  }
  return t;
}

// Builds a trigger from the current widgets and asks it for its problem text.
QString TTriggerPanel::Problem() const { return QString::fromStdString(Trigger().Problem()); }

// The radio choices decide which controls can be edited; the repeat controls need both Every day
// and the repeat box.
void TTriggerPanel::UpdateState() {
  FRepeat->setEnabled(FEveryDay->isChecked());
  FRepeatCount->setEnabled(FEveryDay->isChecked() && FRepeat->isChecked());
  FRepeatUnit->setEnabled(FEveryDay->isChecked() && FRepeat->isChecked());
  FDays->setEnabled(FEveryNDays->isChecked());
  FDay->setEnabled(FByDay->isChecked());
  FWeek->setEnabled(FByWeek->isChecked());
  FWeekday->setEnabled(FByWeek->isChecked());
  FProblem->setText(Problem());
  // Emitted after the problem text is set, so listeners see the panel's current state.
  emit Changed();
}
