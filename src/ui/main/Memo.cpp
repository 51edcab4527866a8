/*
 * Builds a read-only, word-wrapped code view with brace matching and the second margin turned off;
 * line numbers stay only when asked for.
 */
#include "ui/main/Memo.h"

#include <Qsci/qsciscintilla.h>

#include "ui/widgets/CodeView.h"

QsciScintilla* NewReadOnlyMemo(QWidget* parent, bool lineNumbers) {
  QsciScintilla* memo = NewCodeView(parent, "", true);
  memo->setBraceMatching(QsciScintilla::NoBraceMatch);
  memo->setMarginWidth(1, 0);
  if (!lineNumbers) memo->setMarginWidth(0, 0);
  memo->setWrapMode(QsciScintilla::WrapWord);
  return memo;
}
