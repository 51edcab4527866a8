#pragma once
// Up to ten source rows read before a run, each a list of texts in column order.
#include <string>
#include <vector>

using TSampleRow = std::vector<std::string>;
using TSampleRows = std::vector<TSampleRow>;
