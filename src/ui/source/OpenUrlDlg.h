#pragma once
// The URL page of the 1-to-1 wizard: fetches a URL into a local file
// before the JSON source page opens it. The download runs on a worker
// thread; Stop ends it.
#include <QElapsedTimer>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/wizard/UrlPage.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TFileNameEdit;
class TGUIProgressMonitor;
class TPrompts;
class TUrlDownloadWorker;
class TWidgetProgressView;

class TOpenUrlDlg : public TUrlPage {
  Q_OBJECT
 public:
  TOpenUrlDlg(const std::string& sourceType, TPrompts& prompts, QWidget* parent = nullptr);
  ~TOpenUrlDlg() override;

  std::string Url() const override;
  void SetUrl(const std::string& url) override;
  std::string DataFile() const override;
  void SetDataFile(const std::string& path) override;

  // The checks of Next; downloads again while the bar is not full. False
  // (after its message) when the page cannot be left.
  bool FetchAndCheck() override;
  // "Save File": starts the download; false when one is running.
  bool StartDownload();
  void StopDownload();
  // Runs the event loop until the running download ends.
  void WaitForDownload();
  bool Downloading() const;
  bool BarFull() const;
  // The look of a running download at done of total bytes, without a
  // transfer (for pictures of the page).
  void ShowDownloadProgress(std::int64_t done, std::int64_t total);

  // The name a URL proposes: the text after the last "/", cut before any
  // "?", "a" when that is empty, without extension.
  static std::string ProposedFileName(const std::string& url);
  // "host:port" of a URL (the scheme's port when it names none).
  static std::string HostAndPort(const std::string& url);
  // The status line of a running transfer: bytes of total (-1 unknown) after ms.
  static std::string ReceivedText(std::int64_t bytes, std::int64_t total, std::int64_t ms);

 signals:
  void DownloadFinished();

 protected:
  // Leaving the wizard ends a running download.
  void hideEvent(QHideEvent* event) override;

 private:
  // URL and "Save To" are filled in; tells the user which is missing.
  bool FieldsFilled();
  void ForgetDownload();
  void UrlEdited(const QString& text);
  void Connecting();
  void Receiving(std::int64_t bytes, std::int64_t total);
  void DownloadEnded();

  TPrompts& FPrompts;
  std::string FSourceType;
  QLineEdit* FUrl;
  TFileNameEdit* FSaveTo;
  QProgressBar* FBar;
  QLabel* FPercent;
  QLabel* FMessage;
  QLabel* FHint;
  QPushButton* FSaveFile;
  QPushButton* FStop;
  std::unique_ptr<TWidgetProgressView> FView;
  std::unique_ptr<TGUIProgressMonitor> FMonitor;
  bool FBusyCursor = false;
  // The URL of the running download and the time since it started.
  std::string FDownloadUrl;
  QElapsedTimer FClock;
  // The wizard was left (Cancel) while the download ran: nothing more is said.
  bool FLeft = false;
  TUrlDownloadWorker* FWorker;
  // The Save To path is still the one the URL proposed.
  bool FProposed = true;
};
