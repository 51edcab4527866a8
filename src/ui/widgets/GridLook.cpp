/*
 * Keeps grid headers at full width: section highlighting is turned off, and each visible column
 * grows to at least its header's size hint, never shrinking.
 */
#include "ui/widgets/GridLook.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

void KeepHeadersWhole(QTableView* grid) {
  QHeaderView* header = grid->horizontalHeader();
  header->setHighlightSections(false);
  grid->verticalHeader()->setHighlightSections(false);
  for (int c = 0; c < header->count(); ++c)
    if (!header->isSectionHidden(c)) header->resizeSection(c, std::max(header->sectionSize(c), header->sectionSizeHint(c)));
}
