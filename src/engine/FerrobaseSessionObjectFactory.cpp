/*
 * Fills the inherited factory's tables for JSON-to-table sessions: file extensions to session
 * kinds, file dialog settings per kind, and the class names of the JSON source, folder set choice
 * and table destination parts.
 */
#include "engine/FerrobaseSessionObjectFactory.h"

// Registration runs in a fixed order; called from the constructor, the virtual calls resolve to
// this class's overrides, not to those of any further subclass.
TFerrobaseSessionObjectFactory::TFerrobaseSessionObjectFactory() {
  RegisterExtensions();
  RegisterSessionFileSettings();
  RegisterForms();
  RegisterClasses();
}

void TFerrobaseSessionObjectFactory::RegisterExtensions() {
  RegisterExtension(".jif", "JsonToTable");
  RegisterExtension(".jin", "JsonSetToTable");
}

void TFerrobaseSessionObjectFactory::RegisterSessionFileSettings() {
  RegisterSessionFileSetting("JsonToTable",
                             {"1To1SessionList", "1 To 1 Json Import Session (*.jif)|*.jif", "jif", "Load"});
  RegisterSessionFileSetting("JsonSetToTable",
                             {"NTo1SessionList", "N To 1 Json Import Session (*.jin)|*.jin", "jin", "Load"});
}

void TFerrobaseSessionObjectFactory::RegisterClasses() {
  // The middle argument is the kind key: "Json" on the source side, "Table" on the destination
  // side.
  RegisterClassName("SourceUIPackage", "Json", "JsonSourceUIPackage");
  RegisterClassName("SourceOptions", "Json", "JsonSourceOptions");
  RegisterClassName("SourceController", "Json", "JsonSourceController");
  RegisterClassName("SourceSetChoiceUIPackage", "Json", "FolderChoiceUIPackage");
  RegisterClassName("SourceSetChoiceOptions", "Json", "FolderChoiceOptions");
  RegisterClassName("SourceSetChoiceController", "Json", "FolderChoiceController");
  RegisterClassName("DestUIPackage", "Table", "TableDestUIPackage");
  RegisterClassName("DestOptions", "Table", "TableDestOptions");
  RegisterClassName("DestController", "Table", "TableDestController");
}
