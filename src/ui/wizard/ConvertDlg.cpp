#include "ui/wizard/ConvertDlg.h"
