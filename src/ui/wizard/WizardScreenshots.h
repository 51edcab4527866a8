#pragma once
// The wizard pages in a realistic state over the example files, for the
// screenshots tool: (name, factory) pairs.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using TScreenshotWindows = std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>>;

// examplesFolder holds orders.json and orders-folder/.
TScreenshotWindows WizardScreenshotWindows(const std::string& examplesFolder);
