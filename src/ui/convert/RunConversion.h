#pragma once
// Next on the Summary page: every page saved into the session, then the run
// on the Convert page, which always returns to idle afterwards.
class TConvertDlg;
class TConvertSessionViewConfiguration;

// The execute controller's result; an error raised by the run is passed on
// after the page returned to idle.
bool RunConversion(TConvertDlg& page, TConvertSessionViewConfiguration& configuration);
