/*
 * Writes small files and opens each in TFileViewerForm, checking the lexer chosen from the
 * extension, the full path as title, read-only mode and UTF-8 decoding. A missing file gives an
 * empty view.
 */
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ui/viewer/FileViewerForm.h"

namespace {

TEST(FileViewer, HighlightsByExtensionAndShowsTheFullPathReadOnly) {
  QTemporaryDir dir;
  const struct {
    const char* name;
    const char* language;  // the lexer's, "" for none
  } cases[] = {{"a.xml", "XML"},  {"a.json", "JavaScript"}, {"a.SQL", "SQL"}, {"a.ini", "Properties"},
               {"a.bat", "Bash"}, {"a.sh", "Bash"},         {"a.txt", ""},    {"noext", ""}};
  // "a.SQL" still gets the SQL lexer, so extensions match regardless of case, and ".bat" shares
  // Bash with ".sh".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(c.name);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Every file gets the same bytes, which must come back decoded as UTF-8.
    file.write("select 1; -- \xC3\xBC\n");
    file.close();
    TFileViewerForm form(path.toStdString());
    EXPECT_EQ(form.windowTitle(), path);
    QsciLexer* lexer = form.Editor()->lexer();
    EXPECT_EQ(lexer ? std::string(lexer->language()) : std::string(), c.language);
    EXPECT_TRUE(form.Editor()->isReadOnly());
    EXPECT_EQ(form.Editor()->text(), QString::fromUtf8("select 1; -- \xC3\xBC\n"));
  }
}

// A missing file raises no error. The form opens empty, still titled with the requested path.
TEST(FileViewer, MissingFileShowsEmptyUnderItsName) {
  TFileViewerForm form("/nonexistent/dir/x.sql");
  EXPECT_EQ(form.windowTitle(), "/nonexistent/dir/x.sql");
  EXPECT_TRUE(form.Editor()->text().isEmpty());
}

}  // namespace
