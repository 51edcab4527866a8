/*
 * Selects source item i, then tells the destination it is part of a multi-item run and whether i
 * is first or last.
 */
#include "engine/NTo1ItemMapOptions.h"

#include "engine/DestSetOptions.h"
#include "engine/SourceSetOptions.h"

void TNTo1ItemMapOptions::SelectItem(int i) {
  int count = ItemCount();
  FSourceSet->SelectItem(i);
  TDestOptions* dest = FDestSet->DestOptions();
  dest->MultiItem = true;
  dest->FirstItem = i == 0;
  dest->LastItem = i == count - 1;
}
