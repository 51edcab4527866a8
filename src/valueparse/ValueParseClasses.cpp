/*
 * Registers two date parser classes with TRttiUtil under qualified names, so either can be created
 * by name.
 */
#include "valueparse/ValueParseClasses.h"

#include "infra/RttiUtil.h"
#include "valueparse/SqliteDateFormatParser.h"

void RegisterValueParseClasses() {
  TRttiUtil::RegisterClass<TSqliteDateFormatParser>("USqliteDateFormatParser.TSqliteDateFormatParser");
  TRttiUtil::RegisterClass<TDateFormatParser>("UDateFormatParser.TDateFormatParser");
}
