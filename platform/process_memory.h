#pragma once
// The process's memory, in MiB, for --stats.

// The peak of the resident memory (the working set on Windows).
double PeakResidentMiB();

// The program's own memory now: anonymous resident memory outside file
// mappings on Linux (heap, stacks, anonymous maps), the private bytes on
// Windows.
double OwnMemoryMiB();

// A cheap reading that rises whenever the program's own memory can have:
// all anonymous resident memory on Linux, a count the kernel keeps (the
// relocated library pages it also counts are only ever added to). 0 where
// there is none, and OwnMemoryMiB has to be read each time.
double AnonymousResidentMiB();
