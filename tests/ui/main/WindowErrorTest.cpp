/*
 * Runs the program's Main with a window mode whose Run reports an error instead of entering the
 * event loop. It then checks that exactly one modal window showed the message and that the
 * exception log holds an "[error]" line with it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <string>
#include <vector>

#include "app/AppTestHome.h"
#include "app/Ferrolune.h"
#include "app/WindowMode.h"
#include "infra/AppFolders.h"
#include "infra/FileUtil.h"
#include "ui/WindowApp.h"

namespace {

// Stands in for the event loop: reports an error the way the loop's handler
// does and answers whatever window shows it.
class TErrorRaisingWindow : public TWindowMode {
 public:
  std::vector<std::string> Shown;  // texts of the windows that came up
  int Run(int, char**) override {
    QTimer closer;
    // A timer can only fire while an event loop runs, so this one fires inside the modal window's
    // own loop. Each tick records the active modal's text and closes it, which lets
    // ReportWindowException return.
    QObject::connect(&closer, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
          Shown.push_back(box->text().toStdString());
        else if (auto* message = modal->findChild<QLabel*>("lblMessage"))  // the error report window
          Shown.push_back(message->text().toStdString());
        else
          Shown.push_back(modal->windowTitle().toStdString());
        modal->close();
      }
    });
    closer.start(20);
    ReportWindowException("boom: the disk is full");
    return 0;
  }
  void ShowErrorReport(const std::string&, const std::string&) override {}
};

using WindowErrorTest = AppTestHome;

TEST_F(WindowErrorTest, AnErrorInTheWindowIsShownAndWrittenToTheExceptionLog) {
  TErrorRaisingWindow window;
  char name[] = "ferrolune";
  // argv entries are char*, so the program name sits in a writable array and the list ends with
  // nullptr.
  char* argv[] = {name, nullptr};
  EXPECT_EQ(TFerrolune::Main(1, argv, &window), 0);
  ASSERT_EQ(window.Shown.size(), 1u);
  EXPECT_NE(window.Shown[0].find("boom: the disk is full"), std::string::npos) << window.Shown[0];
  const std::string log = ReadFileToString(GetExceptionLogPath());
  EXPECT_NE(log.find("[error]\tboom: the disk is full"), std::string::npos) << log;
}

}  // namespace
