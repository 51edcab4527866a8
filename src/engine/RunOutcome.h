#pragma once
// How a run (or one item of it) ended, and the exit status that gives.

enum class TRunOutcome { Success, Partly, Stopped, Failed };

// Exit statuses of a job: 0 every record written, 2 partly done or stopped,
// 1 failed.
enum TJobStatus { jsSuccess = 0, jsFailed = 1, jsPartly = 2 };

TJobStatus ExitStatusOf(TRunOutcome outcome);
// The word shown for an item: "Success", "Partly" (a stopped item too) or
// "Failed".
const char* RunOutcomeText(TRunOutcome outcome);
