/*
 * Registers the JSON source and folder choice option classes under qualified names, so code can
 * create them by name.
 */
#include "json/JsonSourceClassInit.h"

#include "infra/RttiUtil.h"
#include "json/FolderChoiceOptions.h"
#include "json/JsonSourceOptions.h"

void RegisterJsonSourceClasses() {
  TRttiUtil::RegisterClass<TJsonSourceOptions>("UJsonSourceOptions.TJsonSourceOptions");
  TRttiUtil::RegisterClass<TFolderChoiceOptions>("UFolderChoiceOptions.TFolderChoiceOptions");
}
