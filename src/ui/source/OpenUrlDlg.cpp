/*
 * Drives the URL page. Editing the URL proposes a Save To path, and Save File hands the URL and
 * path to a TUrlDownloadWorker that runs the transfer off the window thread. The worker moves the
 * bar through FMonitor and FView, while its Connecting and Receiving signals write the status
 * line. DownloadEnded restores buttons, cursor and Next, then emits DownloadFinished, which
 * WaitForDownload waits on in a nested event loop. FetchAndCheck, the check for Next, takes a full
 * bar to mean the current URL is already in the file; editing either field resets the monitor, so
 * a new download is needed.
 */
#include "ui/source/OpenUrlDlg.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdio>
#include <filesystem>

#include "engine/GUIProgressMonitor.h"
#include "infra/AppFolders.h"
#include "ui/common/Prompts.h"
#include "ui/source/UrlDownloadWorker.h"
#include "ui/source/WidgetProgressView.h"
#include "ui/wizard/FileNameEdit.h"

namespace {
// Downloads land in the per-user folder unless the user picks another.
std::string DownloadFolder() {
  // If the per-user folder cannot be had and GetAppDataFolder throws, the system temp folder is
  // used instead.
  try {
    return GetAppDataFolder() + "/Download";
  } catch (const std::exception&) {
    return std::filesystem::temp_directory_path().string();
  }
}
}  // namespace

TOpenUrlDlg::TOpenUrlDlg(const std::string& sourceType, TPrompts& prompts, QWidget* parent)
    : TUrlPage(parent),
      FPrompts(prompts),
      FSourceType(sourceType),
      FUrl(new QLineEdit(WorkPanel())),
      FSaveTo(new TFileNameEdit(prompts, WorkPanel())),
      FBar(new QProgressBar(WorkPanel())),
      FPercent(new QLabel(WorkPanel())),
      FMessage(new QLabel(WorkPanel())),
      FHint(new QLabel(WorkPanel())),
      FSaveFile(new QPushButton("Save &File", WorkPanel())),
      FStop(new QPushButton("&Stop", WorkPanel())) {
  setObjectName("OpenUrlDlg");
  FUrl->setObjectName("edtUrl");
  FSaveTo->setObjectName("edtSaveTo");
  FSaveTo->SetSaveMode(true);
  FSaveTo->SetFilter("JSON files (*.json);;JSON Lines files (*.jsonl);;All files (*)");
  FSaveTo->SetDefaultExt("json");
  FBar->setObjectName("pbDownload");
  FBar->setTextVisible(false);
  FPercent->setObjectName("lblPercent");
  FMessage->setObjectName("lblMessage");
  FMessage->setWordWrap(true);
  FHint->setObjectName("lblHint");
  FHint->setStyleSheet("color: blue");
  // Stays hidden until the progress view gets non-empty hint text.
  FHint->setVisible(false);
  FSaveFile->setObjectName("btnSaveFile");
  FSaveFile->setAutoDefault(false);
  FStop->setObjectName("btnStop");
  FStop->setAutoDefault(false);
  // Stop is only enabled while a download runs.
  FStop->setEnabled(false);

  auto* form = new QFormLayout();
  form->addRow("&Url:", FUrl);
  form->addRow("Save To: ", FSaveTo);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(FSaveFile);
  buttons->addWidget(FStop);
  auto* bar = new QHBoxLayout();
  bar->addWidget(FBar, 1);
  bar->addWidget(FPercent);
  auto* layout = new QVBoxLayout(WorkPanel());
  layout->addLayout(form);
  layout->addLayout(buttons);
  layout->addSpacing(12);
  layout->addLayout(bar);
  layout->addWidget(FMessage);
  layout->addWidget(FHint);
  layout->addStretch(1);
  setFocusProxy(FUrl);

  // Built in this order because the view wraps the widgets, the monitor drives the view, and the
  // worker reports to the monitor. The destructor deletes the worker first, while the monitor
  // still exists.
  FView = std::make_unique<TWidgetProgressView>(FBar, FMessage, FPercent, FHint);
  FMonitor = std::make_unique<TGUIProgressMonitor>(FView.get());
  FMonitor->SetUnitNoun("bytes");
  FWorker = new TUrlDownloadWorker(FMonitor.get(), this);

  connect(FUrl, &QLineEdit::textEdited, this, &TOpenUrlDlg::UrlEdited);
  // A Save To path typed by hand stops later URL edits from overwriting it.
  connect(FSaveTo->LineEdit(), &QLineEdit::textEdited, this, [this] {
    FProposed = false;
    ForgetDownload();
  });
  connect(FSaveFile, &QPushButton::clicked, this, [this] { StartDownload(); });
  connect(FStop, &QPushButton::clicked, this, &TOpenUrlDlg::StopDownload);
  connect(FWorker, &TUrlDownloadWorker::Connecting, this, &TOpenUrlDlg::Connecting);
  connect(FWorker, &TUrlDownloadWorker::Receiving, this, &TOpenUrlDlg::Receiving);
  connect(FWorker, &TUrlDownloadWorker::Finished, this, &TOpenUrlDlg::DownloadEnded);
}

TOpenUrlDlg::~TOpenUrlDlg() {
  // The worker stops and joins its thread before the monitor goes; its
  // queued end goes with it, so the busy cursor is put back here.
  delete FWorker;
  FWorker = nullptr;
  if (FBusyCursor) QApplication::restoreOverrideCursor();
}

std::string TOpenUrlDlg::Url() const { return FUrl->text().trimmed().toStdString(); }
void TOpenUrlDlg::SetUrl(const std::string& url) { FUrl->setText(QString::fromStdString(url)); }
std::string TOpenUrlDlg::DataFile() const { return FSaveTo->FileName().trimmed().toStdString(); }

void TOpenUrlDlg::SetDataFile(const std::string& path) {
  FSaveTo->SetFileName(QString::fromStdString(path));
  // Clearing the path lets the next URL edit propose a name again; a non-empty path counts as the
  // user's own choice.
  FProposed = path.empty();
}

std::string TOpenUrlDlg::ProposedFileName(const std::string& url) {
  size_t slash = url.rfind('/');
  std::string name = url.substr(slash == std::string::npos ? 0 : slash + 1);
  name.resize(std::min(name.size(), name.find('?')));
  if (name.empty()) name.assign(1, 'a');
  size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

std::string TOpenUrlDlg::HostAndPort(const std::string& url) {
  const QUrl parsed(QString::fromStdString(url));
  const int port = parsed.port(parsed.scheme().compare("https", Qt::CaseInsensitive) == 0 ? 443 : 80);
  return parsed.host().toStdString() + ":" + std::to_string(port);
}

std::string TOpenUrlDlg::ReceivedText(std::int64_t bytes, std::int64_t total, std::int64_t ms) {
  const QLocale english(QLocale::English);
  // The English locale fixes the digit grouping: 1500000 becomes "1,500,000" whatever the system
  // locale is.
  std::string text = "Received " + english.toString(static_cast<qlonglong>(bytes)).toStdString();
  if (total > 0) text += " of " + english.toString(static_cast<qlonglong>(total)).toStdString();
  text += " bytes";
  // A rate needs a moment of transfer to mean anything.
  if (ms >= 250) {
    // Example: 1,500,000 bytes in 2000 ms is 750,000 B/s, which is at least 1024 and below
    // 1024*1024, so the line ends ", 732.4 KB/s".
    const double rate = static_cast<double>(bytes) * 1000.0 / static_cast<double>(ms);
    char buffer[32];
    if (rate < 1024)
      std::snprintf(buffer, sizeof buffer, "%.0f B/s", rate);
    else if (rate < 1024.0 * 1024)
      std::snprintf(buffer, sizeof buffer, "%.1f KB/s", rate / 1024);
    else
      std::snprintf(buffer, sizeof buffer, "%.1f MB/s", rate / (1024.0 * 1024));
    text += std::string(", ") + buffer;
  }
  return text;
}

// Skipped during a transfer, so typing then does not clear the bar the transfer is moving.
void TOpenUrlDlg::ForgetDownload() {
  // A full bar stands for "this URL is in this file"; another URL or file needs a new download.
  if (!Downloading()) FMonitor->Reset();
}

void TOpenUrlDlg::UrlEdited(const QString& text) {
  ForgetDownload();
  // Keeps a path the user typed; only an empty or still-proposed path is replaced.
  if (!FProposed && !FSaveTo->FileName().isEmpty()) return;
  std::string name = ProposedFileName(text.trimmed().toStdString());
  // The extension was stripped, so "items.json" becomes "<download folder>/items.json" rather than
  // "items.json.json".
  FSaveTo->SetFileName(QString::fromStdString(DownloadFolder() + "/" + name + ".json"));
  FProposed = true;
}

bool TOpenUrlDlg::Downloading() const { return FWorker && FWorker->Running(); }

// A maximum of 0 means the busy range or a bar never set up, so neither case counts as full.
bool TOpenUrlDlg::BarFull() const { return FBar->maximum() > 0 && FBar->value() >= FBar->maximum(); }

bool TOpenUrlDlg::FieldsFilled() {
  if (Url().empty()) {
    FPrompts.Inform(this, "Please enter URL.");
    return false;
  }
  if (DataFile().empty()) {
    FPrompts.Inform(this, "Please enter \"Save To\" filename.");
    return false;
  }
  return true;
}

bool TOpenUrlDlg::StartDownload() {
  // FieldsFilled has already told the user which field is missing when this returns false.
  if (Downloading() || !FieldsFilled()) return false;
  std::error_code ec;
  // The error_code overload does not throw; a folder that cannot be made is left for the download
  // itself to report.
  std::filesystem::create_directories(std::filesystem::path(DataFile()).parent_path(), ec);
  FSaveFile->setEnabled(false);
  FStop->setEnabled(true);
  SetNextEnabled(false);
  QApplication::setOverrideCursor(Qt::BusyCursor);
  // Records the pushed cursor so DownloadEnded or the destructor pops it exactly once.
  FBusyCursor = true;
  FMonitor->StartTimer();
  // The URL is kept apart from the field, so edits made during the transfer do not change the
  // messages about it.
  FDownloadUrl = Url();
  FLeft = false;
  FWorker->Start(FDownloadUrl, DataFile());
  // Called directly so the busy bar shows at once, without waiting for the worker's queued
  // Connecting.
  Connecting();
  return true;
}

void TOpenUrlDlg::Connecting() {
  if (!Downloading()) return;
  // The clock restarts at each connect, so the rate in ReceivedText counts only this transfer.
  FClock.start();
  // Nothing to count yet: a busy bar until the server answers.
  FBar->setRange(0, 0);
  FPercent->clear();
  FMessage->setText(QString::fromStdString("Connecting to " + HostAndPort(FDownloadUrl)) + QChar(0x2026));
}

void TOpenUrlDlg::Receiving(std::int64_t bytes, std::int64_t total) {
  if (!Downloading()) return;
  FMessage->setText(QString::fromStdString(ReceivedText(bytes, total, FClock.elapsed())));
}

void TOpenUrlDlg::ShowDownloadProgress(std::int64_t done, std::int64_t total) {
  FSaveFile->setEnabled(false);
  FStop->setEnabled(true);
  FMonitor->Reset();
  FMonitor->StartTimer();
  FMonitor->SetMax(total);
  FMonitor->SetPosition(done);
  // A fixed 2000 ms makes the rate appear, as it would on a real transfer.
  FMessage->setText(QString::fromStdString(ReceivedText(done, total, 2000)));
}

void TOpenUrlDlg::hideEvent(QHideEvent* event) {
  // Spontaneous hides come from the window system, such as minimizing; only a hide made by the
  // application ends the download.
  if (!event->spontaneous() && Downloading()) {
    // Set before stopping, so DownloadEnded and FetchAndCheck stay silent about the stopped
    // download.
    FLeft = true;
    StopDownload();
  }
  TWizardDlg::hideEvent(event);
}

void TOpenUrlDlg::StopDownload() {
  // Only asks the worker to stop; the page is restored later in DownloadEnded, when Finished
  // arrives.
  if (FWorker) FWorker->Stop();
}

void TOpenUrlDlg::DownloadEnded() {
  if (FBusyCursor) QApplication::restoreOverrideCursor();
  FBusyCursor = false;
  // A transfer that never got an answer leaves the bar busy.
  if (FBar->maximum() == 0) {
    FBar->setRange(0, 100);
    FBar->setValue(0);
  }
  FSaveFile->setEnabled(true);
  FStop->setEnabled(false);
  SetNextEnabled(true);
  // One message, naming the URL; none once the wizard was left (Cancel).
  const std::string& error = FWorker->Error();
  // An error that already names the URL is shown as it is; otherwise it gets a "Cannot download
  // <url>: " prefix.
  if (!error.empty() && !FLeft)
    FPrompts.Error(
        this, error.find(FDownloadUrl) == std::string::npos ? "Cannot download " + FDownloadUrl + ": " + error : error);
  // Emitted after the page is restored, so anything waiting on it sees the final state of the bar
  // and buttons.
  emit DownloadFinished();
}

void TOpenUrlDlg::WaitForDownload() {
  if (!Downloading()) return;
  // The nested loop keeps the window live and returns on DownloadFinished.
  QEventLoop loop;
  connect(this, &TOpenUrlDlg::DownloadFinished, &loop, &QEventLoop::quit);
  loop.exec();
}

bool TOpenUrlDlg::FetchAndCheck() {
  if (!FieldsFilled()) return false;
  if (Downloading()) WaitForDownload();
  if (!BarFull()) {
    // A download that was already running may have filled the bar; if not, a fresh one is started
    // and waited on.
    if (StartDownload()) WaitForDownload();
    if (!BarFull()) {
      // A failure has said why already; a wizard that was left (Cancel) says nothing.
      if (FWorker->Error().empty() && !FLeft) FPrompts.Inform(this, "Download not complete, please try again.");
      return false;
    }
  }
  // Even with a full bar, the file must still exist on disk before the page can be left.
  if (!QFileInfo::exists(QString::fromStdString(DataFile()))) {
    FPrompts.Inform(this, "File " + DataFile() + " not exists.");
    return false;
  }
  return true;
}
