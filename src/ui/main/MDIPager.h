#pragma once
// The tab strip over the editor windows of the main window's document area:
// one tab per child window, closing selects the tab before, the last one
// closed hides the strip.
#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabBar;
class QWidget;
class TPrompts;

class TMDIPager : public QObject {
  Q_OBJECT
 public:
  TMDIPager(TPrompts& prompts, QMdiArea* area, QTabBar* tabs, QObject* parent = nullptr);

  // Shows form as a maximised child captioned caption; nullptr (after a
  // "System Error" message) when the window cannot be made.
  QMdiSubWindow* AddForm(const std::function<QWidget*()>& create, const QString& caption);
  int Count() const;
  int CurrentIndex() const;
  void SelectTab(int index);
  QWidget* FormAt(int index) const;
  QMdiSubWindow* WindowAt(int index) const;
  QString Caption(int index) const;
  // A name blank after trimming keeps the old one; false then.
  bool Rename(int index, const QString& name);
  // The "Rename Tab Name" dialog for the tab at index.
  void AskRename(int index);
  void CloseTab(int index);
  // Every child window, last to first.
  void CloseAll();

  QTabBar* Tabs() const { return FTabs; }
  QMenu* TabMenu() const { return FTabMenu; }

 private:
  int IndexOfTag(quintptr tag) const;
  void OnChildDestroyed(quintptr tag);
  void OnTabContextMenu(const QPoint& pos);
  void OnSubWindowActivated(QMdiSubWindow* window);

  TPrompts& FPrompts;
  QMdiArea* FArea;

  QTabBar* FTabs;
  QMenu* FTabMenu;
  int FMenuTab = -1;
  quintptr FNextTag = 1;
};
