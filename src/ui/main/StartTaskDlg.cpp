/*
 * A launcher dialog whose links and recent-session menus each record a command and accept; nothing
 * runs while the dialog is open. ExecStartTaskDlg shows it modally, takes the recorded command,
 * destroys the dialog and only then runs the command. The "Do not show on start" box writes its
 * setting as soon as it is toggled, however the dialog then closes.
 */
#include "ui/main/StartTaskDlg.h"

#include <QCheckBox>
#include <QCommandLinkButton>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "infra/Registry.h"
#include "infra/Settings.h"

namespace {

QLabel* Heading(const char* text) {
  auto* label = new QLabel(text);
  QFont font = label->font();
  font.setBold(true);
  // Scales the default point size by 1.2, so 10 pt becomes 12 pt.
  font.setPointSizeF(font.pointSizeF() * 1.2);
  label->setFont(font);
  return label;
}

// The desktop's style draws no focus mark on link buttons: this one does,
// so that Tab shows where Enter will go.
class TFocusLink : public QCommandLinkButton {
 public:
  using QCommandLinkButton::QCommandLinkButton;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QCommandLinkButton::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Highlight), 2);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by 1.5 so that the 2-pixel pen lies fully inside the widget and is not clipped at its
    // edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
  }
};

QCommandLinkButton* Link(const char* name, const char* text) {
  auto* link = new TFocusLink(text);
  link->setObjectName(name);
  return link;
}

}  // namespace

TStartTaskDlg::TStartTaskDlg(TStartTaskCommands commands, QWidget* parent)
    : QDialog(parent), FCommands(std::move(commands)) {
  setObjectName("StartTaskDlg");
  setWindowTitle("Start a task - Ferrolune");
  auto* layout = new QVBoxLayout(this);

  layout->addWidget(Heading("Wizard Import"));
  auto* wizard1To1 = Link("lnkWizard1To1", "Wizard - &1 File To 1 Table");
  auto* wizardNTo1 = Link("lnkWizardNTo1", "Wizard - &N Files To 1 Table ");
  // The links only record their command; ExecStartTaskDlg runs it after the dialog is gone.
  connect(wizard1To1, &QCommandLinkButton::clicked, this, [this] { Choose(FCommands.Import1To1); });
  connect(wizardNTo1, &QCommandLinkButton::clicked, this, [this] { Choose(FCommands.ImportNTo1); });
  layout->addWidget(wizard1To1);
  layout->addWidget(wizardNTo1);

  layout->addWidget(Heading("Open Saved Session"));
  auto* sessions = new QGridLayout;
  auto* session1To1 = Link("lnkSession1To1", "&Session - 1 File To 1 Table");
  auto* sessionNTo1 = Link("lnkSessionNTo1", "S&ession - N Files To 1 Table");
  connect(session1To1, &QCommandLinkButton::clicked, this, [this] { Choose(FCommands.Open1To1Session); });
  connect(sessionNTo1, &QCommandLinkButton::clicked, this, [this] { Choose(FCommands.OpenNTo1Session); });
  // Built before the rows table below, which copies these menu pointers.
  FRecent1To1 = RecentMenu("1To1SessionList", FCommands.Open1To1File);
  FRecentNTo1 = RecentMenu("NTo1SessionList", FCommands.OpenNTo1File);
  const struct {
    QCommandLinkButton* link;
    QMenu* menu;
    std::function<void()> open;
    const char* name;
  } rows[] = {{session1To1, FRecent1To1, FCommands.Open1To1Session, "btnRecent1To1"},
              {sessionNTo1, FRecentNTo1, FCommands.OpenNTo1Session, "btnRecentNTo1"}};
  int row = 0;
  for (const auto& r : rows) {
    // The arrow's main part opens a session like the link; its drop-down lists the recent ones.
    auto* arrow = new QToolButton;
    arrow->setObjectName(r.name);
    arrow->setText("...");
    arrow->setToolTip("Recent sessions");
    // The ampersand mnemonics are stripped so that a screen reader hears the plain caption.
    arrow->setAccessibleName(r.link->text().remove('&') + ": recent sessions");
    arrow->setPopupMode(QToolButton::MenuButtonPopup);
    arrow->setMenu(r.menu);
    // The open command is captured by value, since rows is a local array that ends with the
    // constructor.
    connect(arrow, &QToolButton::clicked, this, [this, open = r.open] { Choose(open); });
    sessions->addWidget(r.link, row, 0);
    sessions->addWidget(arrow, row, 1);
    ++row;
  }
  layout->addLayout(sessions);

  auto* bottom = new QHBoxLayout;
  auto* notShow = new QCheckBox("&Do not show on start");
  notShow->setObjectName("chkNotShow");
  notShow->setChecked(!TSettings::ShowLaunch());
  // The box shows the inverse of ShowLaunch and writes the inverse back at once, not on close.
  connect(notShow, &QCheckBox::toggled, this, [](bool checked) { TSettings::SetShowLaunch(!checked); });
  auto* close = new QPushButton("&Close");
  close->setObjectName("btnClose");
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(notShow);
  bottom->addStretch();
  bottom->addWidget(close);
  layout->addLayout(bottom);
  setFixedWidth(420);
}

QMenu* TStartTaskDlg::RecentMenu(const char* listKey, const std::function<void(const std::string&)>& open) {
  auto* menu = new QMenu(this);
  // The key is the registry root, a backslash and listKey. Each file in the list gets one menu
  // entry, in list order; an empty list gives an empty menu.
  for (const std::string& file : ReadMruList(std::string(kRegistryRoot) + "\\" + listKey))
    menu->addAction(QString::fromStdString(file), this, [this, open, file] {
      // With no open handler the entry does nothing and the dialog stays open.
      if (open) Choose([open, file] { open(file); });
    });
  return menu;
}

void TStartTaskDlg::Choose(std::function<void()> command) {
  // Stored, not called: accept ends exec, and the caller decides when to run the command.
  FChosen = std::move(command);
  accept();
}

void ExecStartTaskDlg(const TStartTaskCommands& commands, QWidget* parent) {
  std::function<void()> chosen;
  {
    TStartTaskDlg dialog(commands, parent);
    dialog.exec();
    chosen = dialog.Chosen();
  }
  if (chosen) chosen();
}
