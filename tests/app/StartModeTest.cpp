#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestHome.h"
#include "app/Ferrolune.h"
#include "app/StartMode.h"
#include "app/WindowMode.h"

namespace {

TEST(StartMode, DecidedByTheArgumentsForm) {
  using M = TStartMode;
  struct Case {
    std::vector<std::string> args;
    M mode;
  } cases[] = {
      {{}, M::smWindow},
      // One path of a file the window opens, as a file manager passes it.
      {{"orders.jif"}, M::smOpenFile},
      {{"/home/ann/My Jobs/orders.jin"}, M::smOpenFile},
      {{"/data/Orders.JSON"}, M::smOpenFile},
      {{"events.jsonl.gz"}, M::smOpenFile},
      {{"dump.json.zst"}, M::smOpenFile},
      {{"./a=b.json"}, M::smOpenFile},  // "=" after a folder: still a path
      // Options of a job, whatever they name.
      {{"session=orders.jif"}, M::smCmdLine},
      {{"source=orders.json"}, M::smCmdLine},
      {{"sesion=orders.jif"}, M::smCmdLine},  // unknown option: the job says so
      {{"a=b.json"}, M::smCmdLine},
      // Not a file the window opens: the job refuses it with its message.
      {{"orders.txt"}, M::smCmdLine},
      {{"orders"}, M::smCmdLine},
      {{".json"}, M::smCmdLine},
      {{"orders.json.bak"}, M::smCmdLine},
      {{"orders.jif.gz"}, M::smCmdLine},
      {{"-"}, M::smCmdLine},
      {{"--verbose"}, M::smCmdLine},
      {{"-orders.jif"}, M::smCmdLine},
      {{""}, M::smCmdLine},
      // More than one argument is always a job.
      {{"a.jif", "b.jif"}, M::smCmdLine},
      {{"orders.jif", "logfile=x.log"}, M::smCmdLine},
  };
  for (const Case& c : cases) {
    const std::string shown = c.args.empty() ? "(none)" : c.args.front();
    EXPECT_EQ(StartModeOf(c.args), c.mode) << shown << " of " << c.args.size();
  }
}

TEST(StartMode, FileKindByExtension) {
  EXPECT_EQ(OpenFileKindOf("/jobs/orders.jif"), TOpenFileKind::ofSession1To1);
  EXPECT_EQ(OpenFileKindOf("/jobs/ORDERS.JIF"), TOpenFileKind::ofSession1To1);
  EXPECT_EQ(OpenFileKindOf("/jobs/folder.jin"), TOpenFileKind::ofSessionNTo1);
  EXPECT_EQ(OpenFileKindOf("/data/orders.json"), TOpenFileKind::ofJson);
  EXPECT_EQ(OpenFileKindOf("/data/events.jsonl.gz"), TOpenFileKind::ofJson);
}

// Stands in for the window layer: records whether it ran and with what.
struct TRecordingWindow : TWindowMode {
  int Run(int argc, char** argv) override {
    Started = true;
    Arguments.assign(argv + 1, argv + argc);
    return 0;
  }
  void ShowErrorReport(const std::string&, const std::string&) override {}
  bool Started = false;
  std::vector<std::string> Arguments;
};

class StartModeApp : public AppTestHome {
 protected:
  int Main(std::vector<std::string> args, TWindowMode* window) {
    args.insert(args.begin(), "ferrolune");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return TFerrolune::Main(static_cast<int>(args.size()), argv.data(), window);
  }
};

TEST_F(StartModeApp, ASinglePathRunsTheWindowWithIt) {
  TRecordingWindow window;
  EXPECT_EQ(Main({Path("orders.jif")}, &window), 0);
  EXPECT_TRUE(window.Started);
  EXPECT_EQ(window.Arguments, std::vector<std::string>{Path("orders.jif")});
}

TEST_F(StartModeApp, OptionsStillRunTheJob) {
  TRecordingWindow window;
  EXPECT_EQ(Main({"session=" + Path("missing.jif")}, &window), 1);
  EXPECT_FALSE(window.Started);
  EXPECT_EQ(Main({"notes.txt"}, &window), 1);
  EXPECT_FALSE(window.Started);
}

}  // namespace
