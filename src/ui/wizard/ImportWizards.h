#pragma once
// How the main window starts the import wizards and replays saved sessions.
#include <string>

class QWidget;
class TPrompts;

// "Import 1 File to 1 Table"; sourceStoreType is "File" or "Url".
void RunImport1To1Wizard(QWidget* parent, TPrompts& prompts, const std::string& sourceStoreType);
// "Import 1 File to 1 Table" with fileName as its source.
void RunImportFileWizard(QWidget* parent, TPrompts& prompts, const std::string& fileName);
// "Import N Files to 1 Table".
void RunImportNTo1Wizard(QWidget* parent, TPrompts& prompts);
// Loads a saved ".jif" / ".jin" session into its wizard and shows it.
void Open1To1SessionWizard(QWidget* parent, TPrompts& prompts, const std::string& fileName);
void OpenNTo1SessionWizard(QWidget* parent, TPrompts& prompts, const std::string& fileName);
