#pragma once
// Builds the eight top-level controllers of a session, binds each to its
// option object and UI package, and wires their change notifications:
// source changed -> destination set, item map, field map, preview;
// destination changed -> item map, field map; map changed -> preview.
#include <memory>
#include <string>
#include <vector>

#include "engine/ConvertSessionFormMapper.h"

class TConvertSession;
class TConvertSessionSaveLoadAgent;
class TConvertUIPackage;
class TDataConvertController;
class TSourceSetController;
class TDestSetController;
class TItemMapController;
class TFieldMapController;
class TPreviewController;
class TExecuteController;
class TPrompts;
class TSessionManager;

class TConvertSessionViewConfiguration {
 public:
  // manager answers the save questions; the application's when null. The
  // controllers speak to the user through prompts.
  TConvertSessionViewConfiguration(TConvertSession* session, TConvertUIPackage* package, TPrompts& prompts,
                                   TSessionManager* manager = nullptr);
  ~TConvertSessionViewConfiguration();

  void SaveAll();
  bool Run();
  void Stop();
  bool SaveSession();
  bool QueryClose();
  // The session reads the file, then every page loads from it.
  void Load(const std::string& fileName);
  void ViewDestination();

  TSourceSetController* SourceSet() const { return FSourceSet; }
  TDestSetController* DestSet() const { return FDestSet; }
  TItemMapController* ItemMap() const { return FItemMap; }
  TFieldMapController* FieldMap() const { return FFieldMap; }
  TPreviewController* Preview() const { return FPreview; }
  TDataConvertController* RowsSelect() const { return FRowsSelect; }
  TExecuteController* Execute() const { return FExecute; }
  TDataConvertController* Misc() const { return FMisc; }
  TConvertSessionFormMapper* FormMapper() { return &FFormMapper; }
  TConvertSession* Session() const { return FSession; }

 private:
  void SourceChanged();
  void DestChanged();
  void MapChanged();

  TSourceSetController* FSourceSet = nullptr;
  TDestSetController* FDestSet = nullptr;
  TItemMapController* FItemMap = nullptr;
  TFieldMapController* FFieldMap = nullptr;
  TPreviewController* FPreview = nullptr;
  TDataConvertController* FRowsSelect = nullptr;
  TExecuteController* FExecute = nullptr;
  TDataConvertController* FMisc = nullptr;
  TConvertSession* FSession;
  TConvertUIPackage* FPackage;
  TConvertSessionFormMapper FFormMapper;
  std::unique_ptr<TSessionManager> FOwnManager;
  std::unique_ptr<TConvertSessionSaveLoadAgent> FAgent;
  std::vector<std::unique_ptr<TDataConvertController>> FControllers;
};
