/*
 * Builds the six option models through a factory, owns them in FModels in a fixed order, and runs
 * saving, loading, comparing and per-item setup over them. Save and load walk FModels in order on
 * the one section from EffectiveSection. Equals compares two sessions position by position, so
 * both must share that order. ConfigOne selects an item in the item map and points the shared
 * convert item at the current options. The executor calls it before CanConvertOne, the item name
 * getters and AfterConvertOne for the same index.
 */
#include "engine/ConvertSession.h"

#include <filesystem>

#include "engine/ConvertItem.h"
#include "engine/SessionObjectFactory.h"
#include "infra/Exception.h"
#include "infra/FileUtil.h"
#include "infra/IniFile.h"
#include "infra/Log.h"
#include "infra/MyIniFile.h"

namespace fs = std::filesystem;

namespace {

// The log is appended to line by line: naming the source itself, even by
// another spelling of its path, would write into the data being read.
bool SameFile(const std::string& a, const std::string& b) {
  // Identical strings count as the same file without touching the file system.
  if (a == b) return true;
  std::error_code ec1, ec2;
  // weakly_canonical resolves the parts that exist and keeps the rest as written, so a log file
  // that is not yet created still compares. An error on either path makes them count as different.
  fs::path pa = fs::weakly_canonical(fs::absolute(a), ec1);
  fs::path pb = fs::weakly_canonical(fs::absolute(b), ec2);
  return !ec1 && !ec2 && pa == pb;
}

}  // namespace

TConvertSession::TConvertSession(std::unique_ptr<TConvertTypeOptions> typeOptions,
                                 TConvertSessionObjectFactory* factory)
    : FFactory(factory ? factory : GetSessionObjectFactory()) {
  // With no factory passed and no process-wide one, construction throws before any model is made.
  if (!FFactory) throw EError("TConvertSession: no session object factory");
  auto sourceSet = FFactory->NewSourceSetOptions(*typeOptions);
  auto destSet = FFactory->NewDestSetOptions(*typeOptions);
  auto itemMap = FFactory->NewItemMapOptions(*typeOptions);
  auto rows = std::make_unique<TConvertRowsSelectOptions>();
  auto misc = std::make_unique<TConvertMiscOptions>();
  // The raw pointers are taken before the moves and stay valid, because moving a unique_ptr into
  // FModels does not move the object it owns.
  FTypeOptions = typeOptions.get();
  FSourceSet = sourceSet.get();
  FDestSet = destSet.get();
  FItemMap = itemMap.get();
  FRowsSelect = rows.get();
  FMisc = misc.get();
  FItemMap->SetSourceSet(FSourceSet);
  FItemMap->SetDestSet(FDestSet);
  // This push order fixes the order used by SaveOptions, LoadFromFile and Equals: type, source
  // set, destination set, item map, rows, misc.
  FModels.push_back(std::move(typeOptions));
  FModels.push_back(std::move(sourceSet));
  FModels.push_back(std::move(destSet));
  FModels.push_back(std::move(itemMap));
  FModels.push_back(std::move(rows));
  FModels.push_back(std::move(misc));
  FItem = std::make_unique<TConvertItem>();
}

TConvertSession::~TConvertSession() = default;

void TConvertSession::SaveToFile(const std::string& path) {
  FilePath = path;
  // An existing .bak is overwritten. A copy failure throws before the recent list or the file is
  // touched.
  if (FileExists(path)) {
    std::error_code ec;
    fs::copy_file(path, path + ".bak", fs::copy_options::overwrite_existing, ec);
    if (ec) throw EInOutError("Cannot copy \"" + path + "\" to \"" + path + ".bak\": " + ec.message());
  }
  AddToRecentFiles(path);
  SaveOptions(path);
}

void TConvertSession::SaveOptions(const std::string& path) {
  std::string section = EffectiveSection();
  TIniFile ini(path);
  for (auto& model : FModels) model->SaveToIni(ini, section);
}

void TConvertSession::LoadFromFile(const std::string& path) {
  FilePath = path;
  AddToRecentFiles(path);
  std::string section = EffectiveSection();
  TMyIniFile ini(fs::absolute(path).string());
  for (auto& model : FModels) {
    model->LoadFromIni(ini, section);
    // Each model gets AfterLoad right after its own load, before the later models are read.
    model->AfterLoad();
  }
  // A session file that names no convert type gets one from its extension, after all models are
  // loaded.
  if (FTypeOptions->ConvertType.empty())
    FTypeOptions->ConvertType = FFactory->ConvertTypeOfExtension(ExtractFileExt(path));
}

bool TConvertSession::Equals(const TTaskSession& other) const {
  auto* o = dynamic_cast<const TConvertSession*>(&other);
  // Sessions with different model counts are unequal before any model is compared.
  if (!o || o->FModels.size() != FModels.size()) return false;
  for (size_t i = 0; i < FModels.size(); ++i)
    if (!FModels[i]->Equals(*o->FModels[i])) return false;
  return true;
}

bool TConvertSession::IsEmpty() {
  // A session tied to a file is never empty, whatever its options hold.
  if (!FilePath.empty()) return false;
  // A destination names its database even before a table is chosen; a
  // session is blank until it has one.
  if (FDestSet->GetDescription().empty() || ItemCount() == 0) return true;
  TDestOptions* dest = DestOptions();
  // With no destination options for the current item, the session counts as not empty.
  return dest && dest->GetItemName().empty();
}

std::unique_ptr<TTaskSession> TConvertSession::Clone() const {
  // The clone gets a copy of the type options and fresh models from the same factory; the values
  // of the other options are not copied.
  auto clone = std::make_unique<TConvertSession>(FTypeOptions->Copy(), FFactory);
  // The file settings belong to the type; without them a reload of the
  // clone would read the wrong section.
  clone->Filter = Filter;
  clone->DefaultExt = DefaultExt;
  clone->SectionName = SectionName;
  // A type with no file setting keeps the copied Filter, DefaultExt and SectionName.
  if (auto* setting = FFactory->GetSessionFileSetting(FTypeOptions->ConvertType)) clone->ApplySetting(*setting);
  return clone;
}

std::string TConvertSession::Describe() const {
  return "From : " + FSourceSet->GetDescription() + "\r\nTo : " + FDestSet->GetDescription();
}

int TConvertSession::ItemCount() const { return FItemMap->ItemCount(); }

void TConvertSession::ConfigOne(int i) {
  FItemMap->SelectItem(i);
  TLogger* log = TLog::GetLogger();
  // Every model's description goes to the debug log before the item is set up.
  for (auto& model : FModels) log->Debug(model->Describe());
  TConvertItem& item = *FItem;
  item.MultiItem = ItemCount() > 1;
  item.TypeOptions = FTypeOptions;
  item.SourceOptions = SourceOptions();
  item.DestOptions = DestOptions();
  item.RowsSelect = FRowsSelect;
  item.Misc = FMisc;
  // The check comes after the item's pointers are set, so a throw still leaves the convert item
  // configured for this index.
  if (!FMisc->LogFile.empty() && SameFile(FMisc->LogFile, SourceOptions()->GetSourceName()))
    throw EError("Log File can not set to Source Data File.");
}

bool TConvertSession::CanConvertOne() { return DestOptions()->CanConvert(); }

void TConvertSession::AfterConvertOne(int i) { FItemMap->AfterItem(i); }

std::string TConvertSession::GetSourceItemName() const { return SourceOptions()->GetItemName(); }

std::string TConvertSession::GetDestItemName() const { return DestOptions()->GetItemName(); }
