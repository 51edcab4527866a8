/*
 * Keeps a QTabBar in step with the sub-windows of a QMdiArea. AddForm gives each window a numeric
 * tag, stored both as a dynamic property on the window and as its tab's data. Every lookup between
 * a tab index and a window goes through that tag, because the area's window list and the tab order
 * are independent. A tab change activates its window, activating a window selects its tab, and
 * destroying a window removes its tab. QSignalBlockers on the tab bar keep these paths from
 * triggering each other.
 */
#include "ui/main/MDIPager.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>
#include <exception>

#include "ui/common/Prompts.h"
#include "ui/main/RenameTabDlg.h"
#include "ui/widgets/AppIcons.h"

namespace {
const char* const kTagProperty = "pagerTag";
}

// The strip stays hidden until the first form is added. Both menu entries act on FMenuTab, which
// OnTabContextMenu sets just before the popup.
TMDIPager::TMDIPager(TPrompts& prompts, QMdiArea* area, QTabBar* tabs, QObject* parent)
    : QObject(parent), FPrompts(prompts), FArea(area), FTabs(tabs), FTabMenu(new QMenu(tabs)) {
  FTabs->hide();
  FTabs->setContextMenuPolicy(Qt::CustomContextMenu);
  FTabMenu->addAction("&Close", this, [this] { CloseTab(FMenuTab); });
  FTabMenu->addAction("&Rename", this, [this] { AskRename(FMenuTab); });
  connect(FTabs, &QTabBar::currentChanged, this, &TMDIPager::SelectTab);
  connect(FTabs, &QTabBar::customContextMenuRequested, this, &TMDIPager::OnTabContextMenu);
  connect(FArea, &QMdiArea::subWindowActivated, this, &TMDIPager::OnSubWindowActivated);
}

QMdiSubWindow* TMDIPager::AddForm(const std::function<QWidget*()>& create, const QString& caption) {
  QMdiSubWindow* window = nullptr;
  // If create or addSubWindow throws, the user sees the message and no tab or tag is used.
  try {
    QWidget* form = create();
    window = FArea->addSubWindow(form);
  } catch (const std::exception& e) {
    FPrompts.Error(FArea->window(), e.what(), "System Error");
    return nullptr;
  }
  // Tags start at 1 and only grow, so a closed window's tag is never reused. A window without the
  // property reads as 0 and so never matches a tab.
  const quintptr tag = FNextTag++;
  // Closing the window then destroys it, and its destroyed signal is the only place its tab is
  // removed.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setProperty(kTagProperty, QVariant::fromValue(tag));
  window->setWindowTitle(caption);
  window->setWindowIcon(AppIcon());
  // Ctrl+W belongs to Window > Close; the child's own menu would make it ambiguous.
  for (QAction* action : window->systemMenu() ? window->systemMenu()->actions() : QList<QAction*>())
    action->setShortcuts({});
  // The tab bar as context: when the whole window goes, the tabs may go first.
  connect(window, &QObject::destroyed, FTabs, [this, tag] { OnChildDestroyed(tag); });
  {
    // Blocked so currentChanged does not call SelectTab half-way through. The window is activated
    // explicitly below.
    const QSignalBlocker block(FTabs);
    const int index = FTabs->addTab(caption);
    FTabs->setTabData(index, QVariant::fromValue(tag));
    FTabs->setCurrentIndex(index);
  }
  FTabs->show();
  window->showMaximized();
  FArea->setActiveSubWindow(window);
  return window;
}

int TMDIPager::Count() const { return FTabs->count(); }
int TMDIPager::CurrentIndex() const { return FTabs->currentIndex(); }

// A linear scan. It returns -1 once the tab is gone.
int TMDIPager::IndexOfTag(quintptr tag) const {
  for (int i = 0; i < FTabs->count(); ++i)
    if (FTabs->tabData(i).value<quintptr>() == tag) return i;
  return -1;
}

QMdiSubWindow* TMDIPager::WindowAt(int index) const {
  if (index < 0 || index >= FTabs->count()) return nullptr;
  const quintptr tag = FTabs->tabData(index).value<quintptr>();
  for (QMdiSubWindow* window : FArea->subWindowList())
    if (window->property(kTagProperty).value<quintptr>() == tag) return window;
  return nullptr;
}

QWidget* TMDIPager::FormAt(int index) const {
  QMdiSubWindow* window = WindowAt(index);
  return window ? window->widget() : nullptr;
}

QString TMDIPager::Caption(int index) const { return FTabs->tabText(index); }

// Also the currentChanged slot, so it is often entered with index already current. When called
// directly it moves the tab under a blocker so it does not run twice.
void TMDIPager::SelectTab(int index) {
  if (index < 0 || index >= FTabs->count()) return;
  if (FTabs->currentIndex() != index) {
    const QSignalBlocker block(FTabs);
    FTabs->setCurrentIndex(index);
  }
  if (QMdiSubWindow* window = WindowAt(index)) {
    FArea->setActiveSubWindow(window);
    window->raise();
  }
}

bool TMDIPager::Rename(int index, const QString& name) {
  // For example, "   " is refused. An accepted name is stored as typed, not trimmed.
  if (index < 0 || index >= FTabs->count() || name.trimmed().isEmpty()) return false;
  FTabs->setTabText(index, name);
  if (QMdiSubWindow* window = WindowAt(index)) window->setWindowTitle(name);
  return true;
}

void TMDIPager::AskRename(int index) {
  if (index < 0 || index >= FTabs->count()) return;
  TRenameTabDlg dialog(Caption(index), FTabs->window());
  if (dialog.exec() == QDialog::Accepted) Rename(index, dialog.NewName());
}

void TMDIPager::CloseTab(int index) {
  // Only asks the window to close. The tab stays until the window is actually destroyed, so a
  // child that refuses to close keeps its tab.
  if (QMdiSubWindow* window = WindowAt(index)) window->close();
}

void TMDIPager::CloseAll() {
  // Going from the end keeps the lower indexes valid even if a tab is removed while the loop runs.
  for (int i = FTabs->count() - 1; i >= 0; --i) CloseTab(i);
}

// Looked up by tag because earlier removals may have shifted indexes. -1 means the tab was already
// removed.
void TMDIPager::OnChildDestroyed(quintptr tag) {
  const int index = IndexOfTag(tag);
  if (index < 0) return;
  {
    const QSignalBlocker block(FTabs);
    FTabs->removeTab(index);
  }
  if (FTabs->count() == 0) {
    FTabs->hide();
    return;
  }
  // The tab before the closed one; the last tab when the first was closed.
  SelectTab(index > 0 ? index - 1 : FTabs->count() - 1);
}

// A right-click on empty bar space gives -1 and no menu. Otherwise the tab is selected first, so
// Close and Rename act on the visible window.
void TMDIPager::OnTabContextMenu(const QPoint& pos) {
  const int index = FTabs->tabAt(pos);
  if (index < 0) return;
  SelectTab(index);
  FMenuTab = index;
  FTabMenu->popup(FTabs->mapToGlobal(pos));
}

// nullptr arrives when no sub-window is active any more. A window that AddForm did not add has no
// tab and is ignored.
void TMDIPager::OnSubWindowActivated(QMdiSubWindow* window) {
  if (!window) return;
  const int index = IndexOfTag(window->property(kTagProperty).value<quintptr>());
  if (index >= 0 && index != FTabs->currentIndex()) {
    const QSignalBlocker block(FTabs);
    FTabs->setCurrentIndex(index);
  }
}
