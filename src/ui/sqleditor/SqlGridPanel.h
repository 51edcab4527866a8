#pragma once
// The result side of the editor: a record navigator over the result grid and
// the grid's pop-up menu ("Font", "Copy", "Paste").
#include <QFont>
#include <QWidget>
#include <functional>
#include <optional>

class TSqlResultGrid;
class TSqlResultModel;

class TSqlGridPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TSqlGridPanel(QWidget* parent = nullptr);
  TSqlResultGrid* Grid() const { return FGrid; }
  TSqlResultModel* Model() const { return FModel; }
  // Asked by "Font"; nothing when the user cancels.
  void SetFontChooser(std::function<std::optional<QFont>(const QFont&)> chooser) { FChooseFont = std::move(chooser); }
  // Moves the current record (First, Prior, Next, Last); Last fetches every
  // row first, without waiting for them.
  void MoveTo(int row);
  void MoveToLast();

 signals:
  // A failure to show in the status bar (a paste the database refused).
  void Message(const QString& text);

 private:
  void ChooseFont();
  TSqlResultGrid* FGrid;
  TSqlResultModel* FModel;
  std::function<std::optional<QFont>(const QFont&)> FChooseFont;
};
