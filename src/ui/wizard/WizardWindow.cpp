/*
 * Implements the wizard's single dialog. Pages go into a stack, and whichever page is current
 * drives the window title, the step list and the state of the shared buttons. Back and Next call
 * the current page's own Back or Next through the prompts object, which shows errors instead of
 * letting them leave the slot. Cancel and any other way of closing pass through done, which tells
 * the current page once that it is closing. Showing a page updates the buttons and step list,
 * sizes the window to that page and moves focus into it; the window is also sized once on its
 * first show.
 */
#include "ui/wizard/WizardWindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ui/common/Prompts.h"
#include "ui/widgets/Keyboard.h"
#include "ui/wizard/WizardDlg.h"

TWizardWindow::TWizardWindow(TPrompts& prompts, QWidget* parent)
    : QDialog(parent),
      FPrompts(prompts),
      FSteps(new QLabel(this)),
      FStack(new QStackedWidget(this)),
      FBack(new QPushButton("&Back", this)),
      FNext(new QPushButton("&Next", this)),
      FCancel(new QPushButton("Cancel", this)) {
  setObjectName("WizardWindow");
  FSteps->setObjectName("lblSteps");
  FSteps->setAccessibleName("Steps");
  FSteps->setTextFormat(Qt::RichText);
  FSteps->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  FSteps->setWordWrap(true);
  FSteps->setFixedWidth(160);
  FSteps->setMargin(10);
  FSteps->setAutoFillBackground(true);
  // The step list paints its background in the palette's Mid colour and its text in BrightText.
  // setAutoFillBackground is what makes the Window colour actually fill the label.
  QPalette palette = FSteps->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Mid));
  palette.setColor(QPalette::WindowText, palette.color(QPalette::BrightText));
  FSteps->setPalette(palette);

  FBack->setObjectName("btnBack");
  FNext->setObjectName("btnNext");
  FCancel->setObjectName("btnCancel");
  // Next is the default button, so Enter triggers it. Back and Cancel lose auto-default so that
  // giving them focus does not take Enter away from Next.
  FNext->setDefault(true);
  FBack->setAutoDefault(false);
  FCancel->setAutoDefault(false);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(FBack);
  buttons->addWidget(FNext);
  buttons->addWidget(FCancel);
  auto* line = new QFrame(this);
  line->setObjectName("lnButtons");
  line->setFrameShape(QFrame::HLine);
  auto* right = new QVBoxLayout();
  right->addWidget(FStack, 1);
  right->addWidget(line);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  // There is no left or top margin, so the step list meets the window edges. The 8 pixels keep the
  // buttons off the right and bottom edges.
  layout->setContentsMargins(0, 0, 8, 8);
  layout->addWidget(FSteps);
  layout->addLayout(right, 1);

  // Errors must not cross Qt's event loop; the page stays usable.
  auto guarded = [this](void (TWizardDlg::*step)()) {
    // A member pointer lets one lambda serve both buttons. The page is looked up at click time, so
    // the call always goes to the page shown then, and nothing happens when no page is shown.
    if (TWizardDlg* page = CurrentPage()) FPrompts.RunShowingErrors(this, [page, step] { (page->*step)(); });
  };
  connect(FBack, &QPushButton::clicked, this, [guarded] { guarded(&TWizardDlg::Back); });
  connect(FNext, &QPushButton::clicked, this, [guarded] { guarded(&TWizardDlg::Next); });
  connect(FCancel, &QPushButton::clicked, this, &TWizardWindow::CloseWizard);
}

void TWizardWindow::AddPage(TWizardDlg* page) {
  page->SetWindow(this);
  FStack->addWidget(page);
  // Only the shown page may change the shared buttons, so navigation signals from hidden pages are
  // ignored.
  connect(page, &TWizardDlg::NavigationChanged, this, [this, page] {
    if (page == CurrentPage()) UpdateFromPage();
  });
  // The first page added becomes the stack's current widget, so the buttons and step list follow
  // it at once. Later pages start hidden, with Ignored size policies so they do not inflate the
  // stack's size hint.
  if (FStack->count() == 1)
    UpdateFromPage();
  else
    page->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void TWizardWindow::ShowPage(TWizardDlg* page) {
  if (!page) return;
  // The buttons and step list are updated first, because their visibility changes the layout size
  // that FitToPage measures. Focus moves last, into the page once it has been laid out.
  FStack->setCurrentWidget(page);
  UpdateFromPage();
  FitToPage(page);
  FocusPage(page);
}

void TWizardWindow::FitToPage(TWizardDlg* page) {
  if (!page || !layout()) return;
  // Only the shown page counts for the window's size: a stack would ask for
  // the largest page's room on every page.
  for (int i = 0; i < FStack->count(); ++i) {
    const auto policy = FStack->widget(i) == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    FStack->widget(i)->setSizePolicy(policy, policy);
  }
  // What the window adds around a page: the step list, the rule and the buttons.
  const QSize chrome = layout()->totalSizeHint() - FStack->sizeHint();
  // Example: a layout hint of 900x500 with a stack hint of 700x420 gives a chrome of 200x80. A
  // page wanting 500x300 then needs 700x380, which already passes the 680x360 minimum. On a
  // 1920x1080 available area the cap is 1728x972, so the window asks for 700x380.
  QSize want = page->sizeHint().expandedTo(page->minimumSizeHint()) + chrome;
  want = want.expandedTo(QSize(kMinWidth, kMinHeight));
  if (const QScreen* s = screen()) want = want.boundedTo(s->availableGeometry().size() * 9 / 10);
  // A page that needs more room widens the window; none shrinks it under the user.
  if (isVisible())
    resize(size().expandedTo(want));
  else
    resize(want);
}

void TWizardWindow::FocusPage(TWizardDlg* page) {
  if (!page) return;
  // The proxy is used only when it can take focus now. Otherwise focus goes to the page's first
  // field, and to Next when FocusFirstField reports no field, so Enter still advances.
  if (QWidget* proxy = page->focusProxy(); proxy && proxy->isEnabled() && proxy->isVisibleTo(page))
    proxy->setFocus(Qt::TabFocusReason);
  else if (!FocusFirstField(page))
    FNext->setFocus(Qt::TabFocusReason);
}

TWizardDlg* TWizardWindow::CurrentPage() const { return qobject_cast<TWizardDlg*>(FStack->currentWidget()); }

void TWizardWindow::CloseWizard() {
  // Ignored once closing has begun, so a second Cancel during PageClosing does not reject again.
  if (!FClosing) reject();
}

void TWizardWindow::done(int result) {
  // Every way of closing reaches done. FClosing makes PageClosing run only once per showing, even
  // if done is entered again from inside PageClosing.
  if (!FClosing) {
    FClosing = true;
    if (auto* page = CurrentPage()) page->PageClosing();
  }
  QDialog::done(result);
}

void TWizardWindow::showEvent(QShowEvent* event) {
  // Reset here so that a wizard shown again can close again. The size is fitted only on the first
  // show; later sizes come from ShowPage.
  FClosing = false;
  if (!FSized) {
    FSized = true;
    FitToPage(CurrentPage());
  }
  QDialog::showEvent(event);
  // Focus is set after the base class has shown the dialog, when the page's widgets are visible.
  FocusPage(CurrentPage());
}

void TWizardWindow::UpdateFromPage() {
  TWizardDlg* page = CurrentPage();
  if (!page) return;
  setWindowTitle(page->Caption());
  FBack->setVisible(page->SharedButtonsVisible() && !page->BackHidden());
  FBack->setEnabled(page->BackEnabled());
  FNext->setVisible(page->SharedButtonsVisible());
  FNext->setEnabled(page->NextEnabled());
  FCancel->setVisible(page->SharedButtonsVisible());
  if (auto* line = findChild<QFrame*>("lnButtons")) line->setVisible(page->SharedButtonsVisible());
  // A page that brings its own buttons hides the shared row and the rule. Next also stops being
  // the default button, so Enter goes to the page instead.
  FNext->setDefault(page->SharedButtonsVisible());

  QString html;
  const TStepList& steps = page->Steps();
  // Names and comments are HTML-escaped because the label renders rich text. The step at StepIndex
  // gets a bold entry with a marker; the others are indented with non-breaking spaces so the names
  // line up.
  for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
    QString name = QString::fromStdString(steps[i].first).toHtmlEscaped();
    QString comment = QString::fromStdString(steps[i].second).toHtmlEscaped();
    if (i == page->StepIndex())
      html += "<p><b>&#9654; " + name + "</b><br/><small>" + comment + "</small></p>";
    else
      html += "<p>&nbsp;&nbsp;&nbsp;" + name + "<br/><small>" + comment + "</small></p>";
  }
  FSteps->setText(html);
}
