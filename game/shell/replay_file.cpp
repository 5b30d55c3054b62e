#include "game/shell/replay_file.h"

#include <cstdio>
#include <fstream>
#include <sstream>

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

}  // namespace

bool read_replay(const std::string& path, ReplayLog& log, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot open replay " + path;
    return false;
  }
  log = ReplayLog{};
  std::string line;
  int line_no = 0;
  auto corrupt = [&](const std::string& why) {
    error = "replay " + path + " is corrupt at line " + std::to_string(line_no) + ": " + why;
    return false;
  };

  if (!std::getline(file, line)) {
    error = "replay " + path + " is empty";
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
  while (std::getline(file, line)) {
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
          e.poll < 0)
        return corrupt("bad event");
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
    } else {
      return corrupt("unknown record '" + tag + "'");
    }
    std::string rest;
    if (in >> rest) return corrupt("unexpected '" + rest + "'");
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
  const std::string temp = path + ".new";
  {
    std::ofstream file(temp, std::ios::trunc);
    file << out.str();
    if (!file.flush()) {
      error = "cannot write replay " + path;
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot write replay " + path;
    std::remove(temp.c_str());
    return false;
  }
  return true;
}
