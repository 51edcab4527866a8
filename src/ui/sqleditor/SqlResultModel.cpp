/*
 * Holds the query's columns and rows for the grid and grows them in portions: fetchMore calls the
 * fetcher hook, and the rows arrive later through AppendRows. FetchAll calls the fetch-all hook
 * once and queues callbacks until FetchAllEnded reports the outcome. FAtEnd, FFetching and
 * FFetchingAll together keep canFetchMore from asking while a request is out. Edits go through the
 * cell-writer hook, and the stored cell changes only when the writer returns no error.
 */
#include "ui/sqleditor/SqlResultModel.h"

#include <QColor>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// Longer texts show in the grid cut short; the text viewer shows them whole.
constexpr int kShownChars = 200;
// Fewer rows than this leave too little behind to be worth handing back.
constexpr std::size_t kManyRows = 10000;
}  // namespace

void ReleaseRows(std::vector<TSqliteRow>& rows) {
  const bool many = rows.size() >= kManyRows;
  // Swapping with an empty vector frees the capacity as well, which clear would keep.
  std::vector<TSqliteRow>().swap(rows);
#if defined(__GLIBC__)
  // malloc_trim(0) asks glibc to hand free heap memory back to the system; it is done only after
  // large row sets.
  if (many) malloc_trim(0);
#else
  (void)many;
#endif
}

QString HexOf(const std::string& bytes) {
  // Each byte becomes two digits, high half first: a byte of value 10 gives "0A".
  static const char digits[] = "0123456789ABCDEF";
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size() * 2));
  for (unsigned char b : bytes) {
    out += QLatin1Char(digits[b >> 4]);
    out += QLatin1Char(digits[b & 15]);
  }
  return out;
}

TSqlResultModel::TSqlResultModel(QObject* parent) : QAbstractTableModel(parent) {}

TSqlResultModel::~TSqlResultModel() { ReleaseRows(FRows); }

void TSqlResultModel::Reset(std::vector<TSqliteColumn> columns, std::vector<TSqliteRow> rows, bool atEnd,
                            std::string editTable) {
  beginResetModel();
  FColumns = std::move(columns);
  // The old rows are freed inside the reset bracket, so views never read them after
  // beginResetModel.
  ReleaseRows(FRows);
  FRows = std::move(rows);
  FAtEnd = atEnd;
  FFetching = false;
  FFetchingAll = false;
  // Pending callbacks are dropped, so a FetchAll started on the previous result never runs its
  // callback on this one.
  FAfterAll.clear();
  FEditTable = std::move(editTable);
  FLastError.clear();
  endResetModel();
}

void TSqlResultModel::Clear() { Reset({}, {}, true, {}); }

void TSqlResultModel::AppendRows(std::vector<TSqliteRow> rows, bool atEnd) {
  // Fetching is cleared even for an empty portion, so canFetchMore may ask again unless atEnd is
  // set.
  FFetching = false;
  FAtEnd = atEnd;
  if (rows.empty()) return;
  const int first = static_cast<int>(FRows.size());
  // Example: with 50 rows held and 20 arriving, rows 50 to 69 are announced.
  beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
  // Copied, not moved: the worker made them in its own heap, which the
  // allocator does not hand back to the system when they are freed; rows
  // made here go back when the grid lets them go.
  FRows.insert(FRows.end(), rows.begin(), rows.end());
  endInsertRows();
}

void TSqlResultModel::FetchAll(std::function<void()> then) {
  if (FAtEnd) {
    if (then) then();
    return;
  }
  // Without a fetch-all hook nothing is fetched, and the callback is dropped without running.
  if (!FFetchAll) return;
  if (then) FAfterAll.push_back(std::move(then));
  // A second request while one runs only queues its callback; the hook is called once.
  if (FFetchingAll) return;
  FFetchingAll = true;
  FFetchAll();
}

void TSqlResultModel::FetchAllEnded(bool atEnd) {
  FFetchingAll = false;
  std::vector<std::function<void()>> after;
  // The callbacks are taken out before they run, so one that calls FetchAll again queues into a
  // fresh list.
  after.swap(FAfterAll);
  // A stopped or failed fetch discards the callbacks and leaves FAtEnd as it was.
  if (!atEnd) return;
  FAtEnd = true;
  for (const auto& then : after) then();
}

QString TSqlResultModel::CellText(int row, int column) const {
  const TSqliteCell& cell = Cell(row, column);
  if (cell.Kind == TSqliteCell::Blob) return HexOf(cell.Data);
  return QString::fromUtf8(cell.Data.data(), static_cast<qsizetype>(cell.Data.size()));
}

QString TSqlResultModel::Title(int column) const { return QString::fromStdString(FColumns[column].Name); }

int TSqlResultModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TSqlResultModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QVariant TSqlResultModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const TSqliteCell& cell = Cell(index.row(), index.column());
  // A NULL must not pass for an empty text.
  if (cell.Kind == TSqliteCell::Null) {
    if (role == Qt::DisplayRole) return QStringLiteral("NULL");
    if (role == Qt::ForegroundRole) return QColor(Qt::gray);
  }
  if (role == Qt::DisplayRole) {
    if (cell.Kind == TSqliteCell::Blob) return QStringLiteral("(BLOB)");
    QString text = CellText(index.row(), index.column());
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    // The shown text is cut at the first newline or at 200 characters, whichever comes first, and
    // marked with an ellipsis: "ab\ncd" shows as "ab…".
    if (lineEnd >= 0 || text.size() > kShownChars)
      text = text.left(lineEnd >= 0 ? std::min<qsizetype>(lineEnd, kShownChars) : kShownChars) + "…";
    return text;
  }
  if (role == Qt::EditRole)
    return cell.Kind == TSqliteCell::Null ? QVariant() : QVariant(CellText(index.row(), index.column()));
  if (role == Qt::TextAlignmentRole && (cell.Kind == TSqliteCell::Integer || cell.Kind == TSqliteCell::Float))
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant TSqlResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Sections past the last column get no title.
  if (orientation == Qt::Horizontal) return section < columnCount() ? Title(section) : QVariant();
  return section + 1;  // the record number
}

Qt::ItemFlags TSqlResultModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // A field is editable only with an edit table, a known source column and a value that is not a
  // blob.
  if (Editable() && index.isValid() && !FColumns[index.column()].OriginName.empty() &&
      Cell(index.row(), index.column()).Kind != TSqliteCell::Blob)
    f |= Qt::ItemIsEditable;
  return f;
}

bool TSqlResultModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !FWriter) return false;
  TSqliteCell cell;
  // A null value leaves the cell default-constructed; any other value is stored as text.
  if (!value.isNull()) {
    cell.Kind = TSqliteCell::Text;
    cell.Data = value.toString().toStdString();
  }
  TSqliteRow& row = FRows[index.row()];
  // The row is found in the table by its RowId, not by its position in the grid.
  FLastError = FWriter(FEditTable, FColumns[index.column()].OriginName, row.RowId, cell);
  if (!FLastError.empty()) return false;
  // The held cell changes only after the writer accepted the value.
  row.Cells[index.column()] = std::move(cell);
  emit dataChanged(index, index);
  return true;
}

bool TSqlResultModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && !FAtEnd && !FFetching && !FFetchingAll && FFetcher;
}

void TSqlResultModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  // FFetching stays set until AppendRows, so scrolling does not send a second request while one is
  // out.
  FFetching = true;
  FFetcher();
}
