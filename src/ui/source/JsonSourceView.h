#pragma once
// The JSON source page's view: the file, the document tree whose nodes are
// read lazily through the reader's top names, the sub-level, record-on and
// array-data choices and the preview of the first rows.
#include <memory>
#include <string>

#include "ui/wizard/DataConvertView.h"

class QTreeWidgetItem;
class TJsonReader;
class TJsonSourceFile;
class TJsonSourceUIPackage;
class TPreviewTableModel;

class TJsonSourceView : public TDataConvertView {
  Q_OBJECT
 public:
  static constexpr int kPreviewRows = 20;
  static constexpr int kValueCut = 600;

  TJsonSourceView(TPrompts& prompts, TJsonSourceUIPackage* package);
  ~TJsonSourceView() override;

  std::string GetFileName() const;
  // Loads the file (tree, text view, first selection).
  void SetFileName(const std::string& fileName);
  const std::string& DataItem() const { return FDataItem; }
  // Restores a saved node path, then refreshes the preview.
  void SetDataItem(const std::string& path);
  int GetSubLevel() const;
  void SetSubLevel(int n);
  std::string GetRecordOn() const;
  void SetRecordOn(const std::string& text);
  std::string GetArrayDataMode() const;
  void SetArrayDataMode(const std::string& text);
  bool Validate() override;
  // The file is shown and has not changed since.
  bool IsLoaded(const std::string& fileName) const;

  // "[]", "{}|data", "[]^0" ...
  static std::string NodePath(const QTreeWidgetItem* item);
  TJsonSourceUIPackage* Package() const { return FPackage; }
  TPreviewTableModel* PreviewModel() const { return FModel; }

 private:
  void LoadFile(const std::string& fileName);
  // Adds the node's children once, from the reader's top names.
  void Populate(QTreeWidgetItem* item);
  void SelectNode(QTreeWidgetItem* item);
  void FullRefresh();
  void RefreshPreview();
  void FillGrid();
  void ShowAs(int index);
  void SetCurrentNode(QTreeWidgetItem* item);
  // Runs a handler step; errors are shown and leave the page usable.
  template <class F>
  bool Guarded(F&& step);

  TJsonSourceUIPackage* FPackage;
  std::unique_ptr<TJsonReader> FReader;
  std::unique_ptr<TJsonSourceFile> FFile;  // what is read of the file itself
  TPreviewTableModel* FModel;
  std::string FDataItem;
  std::string FLoadedFile;
  bool FRebuilding = false;
};
