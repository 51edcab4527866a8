#pragma once
// How the grids look: headers that show their whole text and keep their
// widths when rows are selected.
class QTableView;

// Widens every shown column to its header's text and stops the header from
// turning bold (and so wider) for selected rows. Call once the model is set.
void KeepHeadersWhole(QTableView* grid);
