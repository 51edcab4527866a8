#pragma once
// The Help menu's own commands: the About box and the addresses that
// config.ini gives for the homepage and the support mail.
#include <string>

class QWidget;
class TPrompts;

// Version of the program and of the libraries it runs on, and the licence.
std::string AboutText();
void ShowAboutBox(QWidget* parent, TPrompts& prompts);

// config.ini [Help] Homepage / SupportEmail; "" when not set.
std::string HelpAddress(const char* key);
// Hands the address to the desktop (a mail address as mailto:), or says
// where to set it.
void OpenHelpAddress(QWidget* parent, TPrompts& prompts, const char* key, const char* what);

// The README installed beside the program (or in its source tree), or tells
// the user that there is no help file.
void OpenHelpContent(QWidget* parent, TPrompts& prompts);
