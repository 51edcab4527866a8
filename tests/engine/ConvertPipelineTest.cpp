// The records a run takes through the reading thread are the source's own:
// every answer of the reader contract, errors included, in the same order.
#include "engine/ConvertPipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "infra/Exception.h"

namespace {

// One scripted record: its values ("#bad" raises on FilteredValue, "#null"
// is the null value, "#none" no value), and what goes wrong around it.
struct TScripted {
  // One value per column; ColumnCount is fixed at 2, so every record needs at least two entries or
  // GetValue indexes past the end.
  std::vector<std::string> Values;
  bool Broken = false;
  // Next moves on before it throws, so the error message already names the following position.
  bool NextRaises = false;
  // HasNext throws while the reader stands on this record, and only for positions within range.
  bool HasNextRaises = false;
};

// Plays a scripted source. FRecNo is 1-based, so record n sits at FRecords[n-1], and HasNext stays
// true while FRecNo is at most the record count.
class TScriptReader : public TDataReader {
 public:
  // A slowAt of 0 never matches any position that Next reaches from 1, so by default nothing
  // hangs.
  explicit TScriptReader(std::vector<TScripted> records, int64_t slowAt = 0)
      : FRecords(std::move(records)), FSlowAt(slowAt) {
    FRecNo = 1;
  }
  // Set from the test thread to end the hang in HasNext; it is atomic because the reading thread
  // polls it.
  std::atomic<bool> Release{false};

  void Open() override {}
  void Close() override {}
  void GotoIndex(int64_t n) override { FRecNo = n; }
  // The wait comes before any other check, so a hang at FSlowAt holds back even the end-of-data
  // answer until Release is set.
  bool HasNext() override {
    // A source that hangs on a record until released (a slow download).
    while (FRecNo == FSlowAt && !Release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (FRecNo <= Count() && FRecords[FRecNo - 1].HasNextRaises) throw EError("cannot go on at " + Pos());
    return FRecNo <= Count();
  }
  void Next() override {
    // The flag is read before the increment, because afterwards FRecNo points at the next record.
    // With NextRaises on r[511] (record 512), the message reads "before 513".
    const bool raise = FRecords[FRecNo - 1].NextRaises;
    ++FRecNo;
    if (raise) throw EError("skipped a broken piece before " + Pos());
  }
  std::string GetColumnName(int i) override { return std::string("c").append(std::to_string(i)); }
  std::string_view GetValue(int i) override {
    const std::string& v = FRecords[FRecNo - 1].Values[i];
    // The null value is a view apart from both an empty view and a defaulted one; Show tells it
    // apart with IsNullValue.
    if (v == "#null") return NullValue();
    // A defaulted view has null data and Show prints it as NONE, while "" has non-null data and
    // prints as ''.
    if (v == "#none") return {};
    return v;
  }
  std::string_view FilteredValue(int i) override {
    // Only FilteredValue throws on "#bad"; GetValue still returns the raw text, which the
    // transcript's fallback records.
    if (FRecords[FRecNo - 1].Values[i] == "#bad") throw EError("bad value in " + Pos());
    return GetValue(i);
  }
  int64_t RowCount() override { return Count(); }
  int ColumnCount() const override { return 2; }
  std::string GetDescription() const override { return "script"; }
  std::string GetBadFileName() const override { return "script_bad.txt"; }
  // These three read the current record, so they are only valid while HasNext is true.
  bool RecordBroken() const override { return FRecords[FRecNo - 1].Broken; }
  std::string BrokenRecordError() const override { return "broken at " + Pos(); }
  std::string BrokenRecordText() const override { return "{broken " + std::to_string(FRecNo) + "}"; }

 private:
  int64_t Count() const { return static_cast<int64_t>(FRecords.size()); }
  std::string Pos() const { return std::to_string(FRecNo); }
  std::vector<TScripted> FRecords;
  int64_t FSlowAt;
};

// IsNullValue is tested first, so the null value is never printed as NONE or as quoted text.
std::string Show(std::string_view v) {
  if (IsNullValue(v)) return "NULL";
  if (v.data() == nullptr) return "NONE";
  return "'" + std::string(v) + "'";
}

// Everything the row loop can ask, as text, up to total records (-1: all).
std::string Transcript(TDataReader& r, int64_t total = -1) {
  std::string t;
  try {
    while (r.HasNext()) {
      t += "rec" + r.GetPositionText() + ";";
      // The position label is written before this break, so the record one past total also appears
      // in the transcript, and both readers must agree on it too.
      if (total >= 0 && r.RecNo() > total) break;
      if (r.RecordBroken()) {
        t += " broken " + r.BrokenRecordError() + " " + r.BrokenRecordText() + ";";
      } else {
        for (int i = 0; i < r.ColumnCount(); ++i) {
          try {
            t.append(" ").append(Show(r.FilteredValue(i)));
          } catch (const std::exception& e) {
            // After a failed FilteredValue the raw value is appended as well, so the comparison
            // also covers what GetValue gives for a bad cell.
            t += std::string(" !") + e.what() + "/raw " + Show(r.GetValue(i));
          }
        }
      }
      // A throwing Next is caught per record, so the loop asks HasNext again and the transcript
      // shows whether reading goes on past the broken piece.
      try {
        r.Next();
      } catch (const std::exception& e) {
        t += std::string(" next! ") + e.what() + " at" + r.GetPositionText();
      }
      t += "\n";
    }
    t += "end at" + r.GetPositionText();
  } catch (const std::exception& e) {
    t += std::string("failed: ") + e.what();
  }
  return t;
}

// Record i (1-based) holds "i" in column 0 and "vi" in column 1.
std::vector<TScripted> Records(int count) {
  std::vector<TScripted> records;
  for (int i = 1; i <= count; ++i) records.push_back({{std::to_string(i), std::string("v").append(std::to_string(i))}});
  return records;
}

}  // namespace

// Each case first reads a fresh reader directly and then reads another reader on the same script
// through the pipeline; the two transcripts must match exactly.
TEST(ConvertPipelineTest, TakesTheSourcesRecordsAsTheSourceGivesThem) {
  struct Case {
    const char* name;
    std::vector<TScripted> records;
    int64_t total;
  };
  // Builds count plain records and then lets the case edit them.
  auto with = [](int count, const std::function<void(std::vector<TScripted>&)>& change) {
    std::vector<TScripted> r = Records(count);
    change(r);
    return r;
  };
  const Case cases[] = {
      {"plain, several batches", Records(2000), -1},
      {"no records", {}, -1},
      {"values of every kind", with(3, [](auto& r) { r[1].Values = {"#null", "#none"}, r[2].Values = {"", "x"}; }), -1},
      {"unreadable value", with(1500, [](auto& r) { r[700].Values[0] = "#bad"; }), -1},
      {"broken records", with(1200, [](auto& r) { r[0].Broken = r[511].Broken = r[512].Broken = true; }), -1},
      {"a Next that raises", with(1100, [](auto& r) { r[511].NextRaises = r[1099].NextRaises = true; }), -1},
      {"a HasNext that raises", with(900, [](auto& r) { r[600].HasNextRaises = true; }), -1},
      {"fewer records taken than read", Records(1000), 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Separate readers are used because reading moves the reader's position.
    TScriptReader direct(c.records);
    const std::string expected = Transcript(direct, c.total);
    TScriptReader source(c.records);
    TCancelRequest stop;
    TConvertPipeline pipeline(&source, c.total, &stop);
    pipeline.Start();
    EXPECT_EQ(Transcript(pipeline, c.total), expected);
    // Shutdown runs on every pass, before that pass's source goes out of scope.
    pipeline.Shutdown();
  }
}

TEST(ConvertPipelineTest, StopEndsBothSidesWhileTheSourceHangs) {
  // The source hangs at record 3000, well after the first 1000 records the test takes.
  TScriptReader source(Records(5000), 3000);
  TCancelRequest stop;
  TConvertPipeline pipeline(&source, -1, &stop);
  pipeline.Start();
  int taken = 0;
  while (taken < 1000 && pipeline.HasNext()) {
    pipeline.Next();
    ++taken;
  }
  EXPECT_EQ(taken, 1000);
  // The stop request comes from another thread while the consumer may be waiting on the hung
  // source.
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    stop.Request();
  });
  // Records come until the hang; then the wait ends with Stop, and the
  // loop's stop test, which comes next, ends the loop.
  while (pipeline.HasNext() && !stop.Requested()) pipeline.Next();
  stopper.join();
  EXPECT_TRUE(stop.Requested());
  // The reading side ends once the source gives back control.
  source.Release = true;
  pipeline.Shutdown();
}

TEST(ConvertPipelineTest, ShutdownEndsAReaderThatIsAhead) {
  // There are far more records than the test takes, so the reading thread is still producing when
  // Shutdown is called.
  TScriptReader source(Records(100000));
  TCancelRequest stop;
  TConvertPipeline pipeline(&source, -1, &stop);
  pipeline.Start();
  ASSERT_TRUE(pipeline.HasNext());
  // Column 1 of record 1 is "v1".
  EXPECT_EQ(pipeline.GetValue(1), "v1");
  pipeline.Shutdown();
  // The record in hand stays readable after the reading ended.
  EXPECT_EQ(pipeline.GetValue(0), "1");
}
