#include "ui/wizard/SummaryDlg.h"
