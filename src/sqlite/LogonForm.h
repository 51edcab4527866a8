#pragma once
// The logon form and the messages of a logon, as the window shows them. The
// window hands one to the database object factory it builds; the command
// line hands none, so a logon never waits for a user.
#include <string>

class TDBLogon;
enum TFormUseMode : int;

class TLogonForm {
 public:
  virtual ~TLogonForm() = default;
  // True when the user logged on.
  virtual bool Show(TDBLogon& logon, TFormUseMode mode) = 0;
  virtual void ShowMessage(const std::string& text) = 0;
};
