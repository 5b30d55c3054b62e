#pragma once
// Runs a program through the system's shell and keeps what it prints, the
// same way on Linux and on Windows (where cmd.exe is the shell).

#include <array>
#include <cstdio>
#include <string>
#ifndef _WIN32
#include <sys/wait.h>
#endif

struct ProgramRun {
  int exit_code = -1;
  std::string out;  // standard output and errors together
};

// One argument for the shell.
inline std::string ShellQuote(const std::string& arg) {
#ifdef _WIN32
  return "\"" + arg + "\"";
#else
  return "'" + arg + "'";
#endif
}

// `program` with `args` (already quoted), its errors sent with its output.
// On Linux `setup` runs first in the same shell (limits, environment), and a
// hang ends after 240 seconds with status 124 (a replay presenting every
// frame whole takes ~16 s alone, several times that on a loaded machine); on
// Windows at the test's own time limit.
inline ProgramRun RunProgram(std::string program, const std::string& args,
                             const std::string& setup = "") {
#ifdef _WIN32
  (void)setup;
  for (char& c : program) {
    if (c == '/') c = '\\';
  }
  if (program.size() < 4 || program.compare(program.size() - 4, 4, ".exe") != 0) program += ".exe";
  // cmd.exe takes the outer quotes off the whole line.
  const std::string command = "\"" + ShellQuote(program) + " " + args + " 2>&1\"";
  FILE* pipe = _popen(command.c_str(), "rb");
#else
  const std::string command =
      setup + " timeout -k 5 240 " + ShellQuote(program) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
#endif
  ProgramRun run;
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
#ifdef _WIN32
  run.exit_code = _pclose(pipe);
#else
  const int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  return run;
}
