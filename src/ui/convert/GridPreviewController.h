#pragma once
// The Summary page's preview: the source's sample rows under the names of
// the destination columns they are mapped to; unmapped columns hidden.
#include <QPointer>
#include <QTableView>
#include <string>
#include <vector>

#include "ui/convert/PreviewModel.h"
#include "ui/wizard/PreviewController.h"

class TSourceOptions;

class TGridPreviewController : public TPreviewController {
 public:
  void InitUI() override;
  void LoadOptionsToView() override;
  void SelectColumn(int column) override;
  void SourceChanged() override;
  void MapChanged() override;

  // Header of each source column: the destination column at the position
  // the source column holds in the selection; empty when not selected.
  static std::vector<std::string> Headers(const TSourceOptions& source, const std::vector<std::string>& dest);

  static constexpr int kMaxColumnWidth = 200;

 private:
  TSourceOptions* Source() const;
  void ShowRows();
  void ShowHeaders();
  void HideUnselected();
  void FitWidths();

  // The grid belongs to the page and the model to the grid.
  QPointer<QTableView> FGrid;
  QPointer<TPreviewModel> FModel;
};
