#include "infra/StreamLogAppender.h"

void TStreamLogAppender::Append(const std::string& text) {
  if (!FStream) return;
  // Messages end their inner lines with CRLF as log files do; a terminal
  // wants bare line feeds.
  for (char c : text)
    if (c != '\r') std::fputc(c, FStream);
  std::fputc('\n', FStream);
  std::fflush(FStream);
}
