#pragma once
// One entry per picture: the file name and how to build the window in its
// state. Each area of the window application lists its own pictures.
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDBObjectFactory;
class TLogonForm;
class TPrompts;

// What every picture may use: a throw-away home with a small example database.
struct TShotContext {
  std::filesystem::path Home;
  std::string ExampleDatabase;  // shop.db: orders (3 rows), customers, view big_orders
  TDBObjectFactory* Db = nullptr;
  TLogonForm* ExampleLogon = nullptr;  // logs on to ExampleDatabase without a form
};

struct TShot {
  const char* Name;
  std::function<std::unique_ptr<QWidget>()> Create;
};

template <typename T>
std::unique_ptr<QWidget> AsWidget(std::unique_ptr<T> w) {
  return std::unique_ptr<QWidget>(w.release());
}

// Prompts that answer Yes and keep what a picture would have said, so no
// box waits; main names anything said as a fault of the picture.
TPrompts& ShotPrompts();

std::vector<TShot> MainWindowShots(TShotContext& context);
std::vector<TShot> SqlEditorShots(TShotContext& context);
std::vector<TShot> TargetShots(TShotContext& context);
std::vector<TShot> TaskShots(TShotContext& context);
std::vector<TShot> WizardShots(TShotContext& context);
std::vector<TShot> ConvertShots(TShotContext& context);
