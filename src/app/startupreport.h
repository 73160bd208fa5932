#pragma once

// For measuring the program's start-up from outside (the start-up
// benchmark): when the environment variable VELKORA_REPORT_SHOWN is set, the
// line "shown" goes to standard output as soon as the program's first window
// has been shown. Nothing happens otherwise.
void ReportFirstWindowShown();
