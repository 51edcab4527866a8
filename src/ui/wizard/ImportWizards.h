#pragma once
// How the main window starts the import wizards and replays saved sessions.
#include <string>

class QWidget;

// "Import 1 File to 1 Table"; sourceStoreType is "File" or "Url".
void RunImport1To1Wizard(QWidget* parent, const std::string& sourceStoreType);
// "Import 1 File to 1 Table" with fileName as its source.
void RunImportFileWizard(QWidget* parent, const std::string& fileName);
// "Import N Files to 1 Table".
void RunImportNTo1Wizard(QWidget* parent);
// Loads a saved ".jif" / ".jin" session into its wizard and shows it.
void Open1To1SessionWizard(QWidget* parent, const std::string& fileName);
void OpenNTo1SessionWizard(QWidget* parent, const std::string& fileName);
