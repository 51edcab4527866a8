/*
 * Holds the usage text and the version line, and answers a command line that consists of exactly
 * one help or version switch with one of them, before the arguments are read as a start mode.
 */
#include "app/Usage.h"

#include <cstring>

#ifndef FERROLUNE_VERSION
// The version shown when the build does not define one: "Ferrolune 0.0.0".
#define FERROLUNE_VERSION "0.0.0"
#endif

namespace {
// The whole text that -h and --help return, kept as one literal so that it is printed unchanged,
// blank lines included.
const char* const kUsage =
    "Usage: ferrolune                  start the window application\n"
    "       ferrolune FILE             open FILE in the window application\n"
    "       ferrolune name=value ...   run one unattended job and exit\n"
    "A single argument that is the path of a .jif or .jin session or of a .json or\n"
    ".jsonl file (also .gz, .zst), as a file manager passes it, opens the window on\n"
    "that file: a session in its import wizard, a JSON file in the one-file import\n"
    "wizard (a path containing \"=\" is written with its folder: ./a=b.json). Any\n"
    "other arguments are name=value options of one job.\n"
    "\n"
    "Quick import (no session file needed):\n"
    "  source=FILE|FOLDER|URL|-  JSON file (.gz/.zst too), folder of *.json/*.jsonl,\n"
    "                        http(s) URL, or - for standard input\n"
    "  table=NAME            destination table (default: the source's name); an\n"
    "                        existing table gets the columns whose names match its\n"
    "                        fields, a missing one is created from every record\n"
    "  data_item=PATH        node holding the records (default: root array or the\n"
    "                        single member of the root object)\n"
    "  sublevel=1..10        depth of nested objects read as columns (default 1)\n"
    "  record_on=PATH        array whose elements become rows\n"
    "  array_data=use_first|flat|child   child: each array into its own table\n"
    "  load_type=append|replace|update|upsert   (default append)\n"
    "  update_key=COLUMNS    key column(s) for update and upsert\n"
    "  errors_to_allow=N     rejected rows allowed (default 50, 0 no limit)\n"
    "  skip_rows=N  convert_rows=N\n"
    "  date_format=COLUMN:FORMAT,...\n"
    "  nullif=TEXT           values equal to TEXT load as NULL (default: none)\n"
    "  save_session=FILE     save the session that ran (.jif, .jin for a folder)\n"
    "  dry_run=1             read everything, report, change nothing\n"
    "  e.g. ferrolune source=orders.json sqlite_database=shop.db\n"
    "\n"
    "Options (names in any case, value after \"=\"):\n"
    "  session=FILE          run a session file (.jif one file, .jin a folder)\n"
    "  workspace=FILE        run every session file listed in FILE, one per line\n"
    "  dest_sql=FILE         run an SQL script on the destination database\n"
    "  sql=FILE              run an SQL script (source database if any, else destination)\n"
    "  source_sql=FILE       run an SQL script on the source database\n"
    "  logfile=FILE          append the job's log to FILE\n"
    "  sqlite_database=FILE  log on to this SQLite database file (it must exist; only\n"
    "                        source= creates it); without logon options the\n"
    "                        [TargetDB] section of the session file is used\n"
    "  sqlite_password=TEXT  password of the database\n"
    "  sqlite_unicode=BOOL   open the database in Unicode mode\n"
    "  -h, --help            show this text;  --version  show the version\n"
    "\n"
    "Example:\n"
    "  ferrolune session=/jobs/orders.jif sqlite_database=/data/shop.db logfile=/jobs/orders.log\n"
    "\n"
    "Exit status: 0 the job ran and every record was written; 2 every item ran but\n"
    "some rows were rejected (see the bad file), some records were not loaded or the\n"
    "run was stopped (Ctrl+C and SIGTERM stop it as the Stop button does); 1 the\n"
    "logon failed, a file was missing or invalid, an item failed or an SQL script\n"
    "failed. Details are in the log file; the last line on standard error sums up.\n";
}  // namespace

bool IsInformationRequest(int argc, char** argv, std::string& text) {
  // Only exactly one argument counts, so no arguments, or "--help" followed by anything else, is
  // not an information request and leaves text as it was.
  if (argc != 2) return false;
  // The comparison is exact and case-sensitive: "--HELP" or "-help" is not matched, unlike the
  // name=value options, whose names the usage text says may be in any case.
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    text = kUsage;
    return true;
  }
  if (std::strcmp(argv[1], "--version") == 0) {
    // The version follows the program name on one line, for example "Ferrolune 0.0.0" plus a line
    // end when the build sets no version.
    text = std::string("Ferrolune ") + FERROLUNE_VERSION + "\n";
    return true;
  }
  // Any other single argument, such as a file path or one name=value option, returns false without
  // touching text.
  return false;
}
