#pragma once
// The process's memory, in MiB, for --stats.

// The peak of the resident memory (the working set on Windows).
double PeakResidentMiB();

// The program's own memory now: anonymous resident memory outside file
// mappings on Linux (heap, stacks, anonymous maps), the private bytes on
// Windows.
double OwnMemoryMiB();
