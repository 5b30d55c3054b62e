#include "game/shell/replay_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/event.h"
#include "platform/file_replace.h"

namespace {

bool parse_read(std::istringstream& in, ReplayJoystickRead& read) {
  int ok = 0;
  TJoystickReading& r = read.reading;
  in >> read.index >> ok >> r.buttons >> r.hat;
  for (auto& v : r.axis_pos) in >> v;
  for (auto& v : r.axis_min) in >> v;
  for (auto& v : r.axis_max) in >> v;
  read.ok = ok != 0;
  return static_cast<bool>(in) && read.index >= 0 && (ok == 0 || ok == 1);
}

// One line without its LF. False at the end of the data; a line longer than
// kReplayMaxLine sets `too_long` instead of being read on without bound.
bool read_line(std::istream& in, std::string& line, bool& too_long) {
  std::array<char, kReplayMaxLine + 2> buffer;
  in.getline(buffer.data(), buffer.size());
  const auto count = static_cast<size_t>(in.gcount());
  too_long = in.fail() && !in.eof();
  if (count == 0 && in.eof()) return false;
  // gcount counts the LF when there was one.
  line.assign(buffer.data(), in.eof() ? count : count - 1);
  return !too_long;
}

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

bool read_replay(const std::string& path, ReplayLog& log, std::string& error) {
  // Non-blocking, so a pipe is refused below instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open replay " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  struct stat st;
  std::string text;
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    error = "cannot open replay " + path + " (" + std::strerror(errno) + ")";
  } else if (!S_ISREG(st.st_mode)) {
    error = "replay " + path + " is " + kind_of(st.st_mode) + ", not a file";
    ok = false;
  } else if (st.st_size > kReplayMaxBytes) {
    error = "replay " + path + " is too large";
    ok = false;
  }
  if (ok) {
    text.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    text.resize(got);
  }
  ::close(fd);
  if (!ok) return false;
  std::istringstream in(std::move(text));
  return parse_replay(in, path, log, error);
}

bool parse_replay(std::istream& file, const std::string& path, ReplayLog& log, std::string& error) {
  log = ReplayLog{};
  std::string line;
  int line_no = 0;
  auto corrupt = [&](const std::string& why) {
    error = "replay " + path + " is corrupt at line " + std::to_string(line_no) + ": " + why;
    return false;
  };

  bool too_long = false;
  if (!read_line(file, line, too_long)) {
    error = too_long ? path + " is not a Quasarok 3D replay" : "replay " + path + " is empty";
    return false;
  }
  ++line_no;
  {
    std::istringstream in(line);
    std::string magic;
    int version = 0;
    if (!(in >> magic >> version) || magic != "quasarok-replay") {
      error = path + " is not a Quasarok 3D replay";
      return false;
    }
    if (version != kReplayVersion) {
      error = "replay " + path + " has version " + std::to_string(version) + "; this game reads " +
              std::to_string(kReplayVersion);
      return false;
    }
  }

  bool have_seed = false, have_best = false, have_glasses = false;
  while (read_line(file, line, too_long)) {
    ++line_no;
    if (log.end_frame >= 0) return corrupt("data after the end record");
    std::istringstream in(line);
    std::string tag;
    in >> tag;
    if (tag == "seed") {
      have_seed = static_cast<bool>(in >> log.seed);
      if (!have_seed) return corrupt("bad seed");
    } else if (tag == "best") {
      have_best = static_cast<bool>(in >> log.best_score);
      if (!have_best) return corrupt("bad best score");
    } else if (tag == "glasses") {
      have_glasses = static_cast<bool>(in >> log.glasses_mode);
      if (!have_glasses || log.glasses_mode < 0 || log.glasses_mode > 4)
        return corrupt("bad glasses mode");
    } else if (tag == "e") {
      ReplayEvent e;
      if (!(in >> e.frame >> e.poll >> e.id >> e.data >> e.mods >> e.x >> e.y) || e.frame < 0 ||
          e.frame > kReplayMaxFrames || e.poll < 0)
        return corrupt("bad event");
      // Positions and wheel steps beyond what any pointer reports would only
      // overflow the sums made with them.
      e.x = ClampEventValue(e.x);
      e.y = ClampEventValue(e.y);
      if (e.id == EVENT_MOUSEWHEEL) e.data = ClampEventValue(e.data);
      if (!log.events.empty()) {
        const ReplayEvent& last = log.events.back();
        if (e.frame < last.frame || (e.frame == last.frame && e.poll < last.poll))
          return corrupt("events out of order");
      }
      log.events.push_back(e);
    } else if (tag == "jc") {
      int32_t answer = 0;
      if (!(in >> answer)) return corrupt("bad joystick answer");
      log.joystick_answers.push_back(answer);
    } else if (tag == "jr") {
      ReplayJoystickRead read;
      if (!parse_read(in, read)) return corrupt("bad joystick read");
      if (!log.joystick_reads.empty() && read.index <= log.joystick_reads.back().index)
        return corrupt("joystick reads out of order");
      log.joystick_reads.push_back(read);
    } else if (tag == "end") {
      if (!(in >> log.end_frame) || log.end_frame < 0) return corrupt("bad end record");
      if (log.end_frame > kReplayMaxFrames) {
        error = "replay " + path + " ends after more than 24 hours of play";
        return false;
      }
    } else {
      return corrupt("unknown record '" + tag + "'");
    }
    std::string rest;
    if (in >> rest) return corrupt("unexpected '" + rest + "'");
  }
  if (too_long) {
    ++line_no;
    return corrupt("line longer than " + std::to_string(kReplayMaxLine) + " characters");
  }
  if (!have_seed || !have_best || !have_glasses) {
    error = "replay " + path + " lacks its start record";
    return false;
  }
  if (log.end_frame < 0) {
    error = "replay " + path + " is truncated (no end record)";
    return false;
  }
  if (!log.events.empty() && log.events.back().frame > log.end_frame) {
    error = "replay " + path + " is corrupt: events after its end";
    return false;
  }
  return true;
}

bool write_replay(const std::string& path, const ReplayLog& log, std::string& error) {
  std::ostringstream out;
  out << "quasarok-replay " << kReplayVersion << "\n"
      << "seed " << log.seed << "\n"
      << "best " << log.best_score << "\n"
      << "glasses " << log.glasses_mode << "\n";
  // Reads and answers are kept in their own order; events in theirs.
  for (int32_t answer : log.joystick_answers) out << "jc " << answer << "\n";
  for (const auto& read : log.joystick_reads) {
    const TJoystickReading& r = read.reading;
    out << "jr " << read.index << ' ' << (read.ok ? 1 : 0) << ' ' << r.buttons << ' ' << r.hat;
    for (auto v : r.axis_pos) out << ' ' << v;
    for (auto v : r.axis_min) out << ' ' << v;
    for (auto v : r.axis_max) out << ' ' << v;
    out << "\n";
  }
  for (const auto& e : log.events) {
    out << "e " << e.frame << ' ' << e.poll << ' ' << e.id << ' ' << e.data << ' ' << e.mods << ' '
        << e.x << ' ' << e.y << "\n";
  }
  out << "end " << log.end_frame << "\n";

  // Whole file or nothing.
  std::string why;
  if (!ReplaceFile(path, out.str(), why)) {
    error = "cannot write replay " + path + " (" + why + ")";
    return false;
  }
  return true;
}

bool can_record_into(const std::string& path, std::string& error) {
  struct stat st;
  const std::string target = FollowLinks(path);
  if (::stat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    error = "cannot record into " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  if (S_ISREG(st.st_mode)) return true;
  error = "cannot record into " + path + ": it is " + kind_of(st.st_mode) + ", not a file";
  return false;
}
