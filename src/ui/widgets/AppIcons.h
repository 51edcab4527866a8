#pragma once
// The icons drawn for the program (src/ui/resources), compiled into it.
#include <QIcon>

// The application's icon: windows, editors, the About box.
QIcon AppIcon();
// The SQL editor's Word Wrap toggle.
QIcon WordWrapIcon();
