#pragma once
// The "Create Table" dialog as the window shows it: fills the table
// description from the command's proposals, lets the user edit it and runs
// the table creator. Handed to the command by whoever builds the destination;
// without one no table is created.
class TCreateTableCommand;

class TCreateTableDialog {
 public:
  virtual ~TCreateTableDialog() = default;
  // True when a table was created.
  virtual bool Run(TCreateTableCommand& command) = 0;
};
