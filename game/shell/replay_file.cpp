#include "game/shell/replay_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string_view>

#include "platform/event.h"
#include "platform/file_replace.h"
#include "platform/file_system.h"
#include "platform/user_dirs.h"

namespace {

// A file read a few KB at a time: the first line is judged before the rest
// is read, and nothing holds the whole file.
class FileInput : public std::streambuf {
 public:
  explicit FileInput(int fd) : fd_(fd) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // A file that grows while it is read stops at the bound all the same.
    const long left = kReplayMaxBytes - total_;
    if (left <= 0) return traits_type::eof();
    const size_t want = std::min(buffer_.size(), static_cast<size_t>(left));
    ssize_t n;
    do {
      n = ::read(fd_, buffer_.data(), want);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return traits_type::eof();
    total_ += n;
    setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
    return traits_type::to_int_type(*gptr());
  }

 private:
  int fd_;
  long total_ = 0;
  std::array<char, 4096> buffer_;
};

// The space-separated fields of one line, read as bounded numbers.
class Fields {
 public:
  explicit Fields(std::string_view line) : rest_(line) {}

  std::string_view word() {
    const size_t start = rest_.find_first_not_of(kSpace);
    if (start == std::string_view::npos) {
      rest_ = {};
      return {};
    }
    rest_.remove_prefix(start);
    const size_t end = std::min(rest_.find_first_of(kSpace), rest_.size());
    const std::string_view w = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return w;
  }

  // False when the field is missing, not a whole number, or outside lo..hi.
  template <typename T>
  bool number(T& out, T lo = std::numeric_limits<T>::min(), T hi = std::numeric_limits<T>::max()) {
    const std::string_view w = word();
    T value{};
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    if (w.empty() || ec != std::errc{} || end != w.data() + w.size() || value < lo || value > hi)
      return false;
    out = value;
    return true;
  }

  // False when the field is missing, not a number in full, or not finite.
  bool real(float& out) {
    const std::string_view w = word();
    float value = 0;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    if (w.empty() || ec != std::errc{} || end != w.data() + w.size() || !std::isfinite(value))
      return false;
    out = value;
    return true;
  }

  bool at_end() const { return rest_.find_first_not_of(kSpace) == std::string_view::npos; }

 private:
  static constexpr std::string_view kSpace = " \t\r\v\f";
  std::string_view rest_;
};

// What a line kind adds to the log; empty when it was sound, else why not.
using ReadRecord = std::string (*)(Fields&, ReplayLog&);

std::string read_seed(Fields& f, ReplayLog& log) {
  return f.number(log.seed) ? "" : "bad seed";
}

std::string read_best(Fields& f, ReplayLog& log) {
  // Scores never go below 0, so neither does a best score.
  return f.number<int32_t>(log.best_score, 0) ? "" : "bad best score";
}

std::string read_glasses(Fields& f, ReplayLog& log) {
  return f.number<int32_t>(log.glasses_mode, 0, 4) ? "" : "bad glasses mode";
}

std::string read_attract(Fields& f, ReplayLog& log) {
  int on = 0;
  if (!f.number(on, 0, 1)) return "bad attract record";
  log.attract = on != 0;
  return "";
}

std::string read_event(Fields& f, ReplayLog& log) {
  ReplayEvent e;
  if (!f.number(e.frame, int64_t{0}, kReplayMaxFrames) || !f.number<int32_t>(e.poll, 0) ||
      !f.number(e.id) || !f.number(e.data) || !f.number(e.mods) || !f.number(e.x) || !f.number(e.y))
    return "bad event";
  // Positions and wheel steps beyond what any pointer reports would only
  // overflow the sums made with them.
  e.x = ClampEventValue(e.x);
  e.y = ClampEventValue(e.y);
  if (e.id == EVENT_MOUSEWHEEL) e.data = ClampEventValue(e.data);
  if (!log.events.empty()) {
    const ReplayEvent& last = log.events.back();
    if (e.frame < last.frame || (e.frame == last.frame && e.poll < last.poll))
      return "events out of order";
  }
  log.events.push_back(e);
  return "";
}

std::string read_joystick_answer(Fields& f, ReplayLog& log) {
  // A count of devices or a yes/no for one; more devices than a machine can
  // have would only make the game ask about each.
  int32_t answer = 0;
  if (!f.number<int32_t>(answer, 0, kJoystickMaxDevices)) return "bad joystick answer";
  log.joystick_answers.push_back(answer);
  return "";
}

std::string read_joystick_read(Fields& f, ReplayLog& log) {
  ReplayJoystickRead read;
  int ok = 0;
  TJoystickReading& r = read.reading;
  if (!f.number(read.index, 0L) || !f.number(ok, 0, 1) || !f.number(r.buttons) || !f.number(r.hat))
    return "bad joystick read";
  for (auto* axes : {r.axis_pos, r.axis_min, r.axis_max}) {
    for (int a = 0; a < 6; ++a) {
      if (!f.number(axes[a])) return "bad joystick read";
    }
  }
  // A hat points somewhere on the circle, or is centred.
  if (r.hat > 36000 && r.hat != 65535) return "bad joystick hat";
  read.ok = ok != 0;
  if (!log.joystick_reads.empty() && read.index <= log.joystick_reads.back().index)
    return "joystick reads out of order";
  log.joystick_reads.push_back(read);
  return "";
}

// The items of a frame line, and what each adds.
struct FrameItem {
  std::string_view tag;
  InputItem item;
  int lo, hi;  // the index's range; hi < lo: no index
  enum { kNone, kCount, kPlace, kWhole, kFlag, kReal } value;
};

constexpr FrameItem kFrameItems[] = {
    {"kd", InputItem::kKeyDown, 0, kInputKeys - 1, FrameItem::kNone},
    {"ku", InputItem::kKeyUp, 0, kInputKeys - 1, FrameItem::kNone},
    {"kp", InputItem::kKeyPresses, 0, kInputKeys - 1, FrameItem::kCount},
    {"md", InputItem::kMouseDown, 1, kInputMouseButtons - 1, FrameItem::kNone},
    {"mu", InputItem::kMouseUp, 1, kInputMouseButtons - 1, FrameItem::kNone},
    {"mp", InputItem::kMousePresses, 1, kInputMouseButtons - 1, FrameItem::kCount},
    {"px", InputItem::kPointer, 0, -1, FrameItem::kPlace},
    {"py", InputItem::kPointer, 1, -1, FrameItem::kPlace},
    {"wh", InputItem::kWheel, 0, -1, FrameItem::kWhole},
    {"pa", InputItem::kPadAxis, 0, kPadAxes - 1, FrameItem::kReal},
    {"ph", InputItem::kPadHat, 0, -1, FrameItem::kReal},
    {"pd", InputItem::kPadDown, 0, kPadButtons - 1, FrameItem::kNone},
    {"pu", InputItem::kPadUp, 0, kPadButtons - 1, FrameItem::kNone},
    {"pp", InputItem::kPadPresses, 0, kPadButtons - 1, FrameItem::kCount},
    {"su", InputItem::kSuspended, 0, -1, FrameItem::kFlag},
    {"qr", InputItem::kQuit, 0, -1, FrameItem::kCount},
};

const FrameItem* find_item(InputItem item, int index) {
  for (const FrameItem& f : kFrameItems) {
    if (f.item == item && (f.hi >= f.lo || f.lo == index)) return &f;
  }
  return nullptr;
}

std::string read_frame(Fields& f, ReplayLog& log) {
  int64_t frame = 0;
  if (!f.number(frame, int64_t{0}, kReplayMaxFrames)) return "bad frame record";
  if (!log.inputs.empty() && frame < log.inputs.back().frame) return "frames out of order";
  if (f.at_end()) return "a frame record without input";
  while (!f.at_end()) {
    const std::string_view tag = f.word();
    const FrameItem* item = nullptr;
    for (const FrameItem& candidate : kFrameItems) {
      if (candidate.tag == tag) item = &candidate;
    }
    if (!item) return "unknown input '" + std::string(tag) + "'";
    InputChange c{static_cast<int32_t>(frame), item->item, 0, 0};
    int index = item->lo;
    if (item->hi >= item->lo && !f.number(index, item->lo, item->hi)) return "bad input index";
    c.index = static_cast<uint8_t>(index);
    float real = 0;
    bool ok = true;
    switch (item->value) {
      case FrameItem::kNone:
        break;
      case FrameItem::kCount:
        ok = f.number<int32_t>(c.value, 1);
        break;
      case FrameItem::kPlace:
        ok = f.number<int32_t>(c.value, kEventValueMin, kEventValueMax);
        break;
      case FrameItem::kWhole:
        ok = f.number(c.value);
        break;
      case FrameItem::kFlag:
        ok = f.number<int32_t>(c.value, 0, 1);
        break;
      case FrameItem::kReal:
        ok = f.real(real);
        c.value = std::bit_cast<int32_t>(real);
        break;
    }
    if (!ok) return "bad value for '" + std::string(tag) + "'";
    log.inputs.push_back(c);
  }
  return "";
}

std::string read_end(Fields& f, ReplayLog& log) {
  // Bounded separately below, with a message of its own.
  return f.number(log.end_frame, int64_t{0}) ? "" : "bad end record";
}

// Every kind of line, with the versions that have it. A header line must
// come exactly once: a second one would silently change the game played.
struct LineKind {
  std::string_view tag;
  int since, until;  // versions
  bool header;
  ReadRecord read;
};

constexpr LineKind kLineKinds[] = {
    {"seed", 1, 3, true, read_seed},         {"best", 1, 3, true, read_best},
    {"glasses", 1, 3, true, read_glasses},   {"attract", 2, 3, true, read_attract},
    {"e", 1, 2, false, read_event},          {"jc", 1, 2, false, read_joystick_answer},
    {"jr", 1, 2, false, read_joystick_read}, {"f", 3, 3, false, read_frame},
    {"end", 1, 3, false, read_end},
};
constexpr size_t kKinds = std::size(kLineKinds);

const LineKind* find_kind(std::string_view tag, int version) {
  for (const LineKind& kind : kLineKinds) {
    if (kind.tag == tag && version >= kind.since && version <= kind.until) return &kind;
  }
  return nullptr;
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

// Whole file or nothing.
bool replace_whole(const std::string& path, const std::string& text, std::string& error) {
  std::string why;
  if (!ReplaceFile(path, text, why)) {
    error = "cannot write replay " + path + " (" + why + ")";
    return false;
  }
  return true;
}

}  // namespace

bool read_replay(const std::string& path, ReplayLog& log, std::string& error) {
  // A pipe is refused below instead of waiting for a writer.
  const int fd = OpenForReading(path);
  if (fd < 0) {
    error = "cannot open replay " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    error = "cannot open replay " + path + " (" + std::strerror(errno) + ")";
  } else if (!S_ISREG(st.st_mode)) {
    error = "replay " + path + " is " + FileTypeName(st.st_mode) + ", not a file";
    ok = false;
  } else if (st.st_size > kReplayMaxBytes) {
    error = "replay " + path + " is too large";
    ok = false;
  }
  if (ok) {
    FileInput buffer(fd);
    std::istream in(&buffer);
    ok = parse_replay(in, path, log, error);
  }
  ::close(fd);
  return ok;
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
  int version = 0;
  {
    Fields first(line);
    if (first.word() != "quasarok-replay" || !first.number(version)) {
      error = path + " is not a Quasarok 3D replay";
      return false;
    }
    if (version < 1 || version > kReplayVersion) {
      error = "replay " + path + " has version " + std::to_string(version) +
              "; this game reads 1 to " + std::to_string(kReplayVersion);
      return false;
    }
  }
  log.version = version;

  std::array<bool, kKinds> seen{};
  while (read_line(file, line, too_long)) {
    ++line_no;
    if (log.end_frame >= 0) return corrupt("data after the end record");
    Fields fields(line);
    const std::string_view tag = fields.word();
    const LineKind* kind = find_kind(tag, version);
    if (!kind) return corrupt("unknown record '" + std::string(tag) + "'");
    bool& before = seen[static_cast<size_t>(kind - kLineKinds)];
    if (kind->header && before) return corrupt("a second '" + std::string(tag) + "' record");
    before = true;
    if (const std::string why = kind->read(fields, log); !why.empty()) return corrupt(why);
    if (const std::string_view rest = fields.word(); !rest.empty())
      return corrupt("unexpected '" + std::string(rest) + "'");
    if (log.end_frame > kReplayMaxFrames) {
      error = "replay " + path + " ends after more than 24 hours of play";
      return false;
    }
  }
  if (too_long) {
    ++line_no;
    return corrupt("line longer than " + std::to_string(kReplayMaxLine) + " characters");
  }
  for (size_t k = 0; k < kKinds; ++k) {
    const LineKind& kind = kLineKinds[k];
    if (kind.header && version >= kind.since && version <= kind.until && !seen[k]) {
      error = "replay " + path + " lacks its start record";
      return false;
    }
  }
  if (log.end_frame < 0) {
    error = "replay " + path + " is truncated (no end record)";
    return false;
  }
  if ((!log.events.empty() && log.events.back().frame > log.end_frame) ||
      (!log.inputs.empty() && log.inputs.back().frame > log.end_frame)) {
    error = "replay " + path + " is corrupt: events after its end";
    return false;
  }
  return true;
}

namespace {

std::string real_text(int32_t bits) {
  // The shortest text that reads back to the same float.
  std::array<char, 32> text;
  const auto [end, ec] =
      std::to_chars(text.data(), text.data() + text.size(), std::bit_cast<float>(bits));
  return ec == std::errc{} ? std::string(text.data(), end) : "0";
}

// A long frame (every key at once) takes several lines, each well within
// the reader's bound.
constexpr int kItemsPerLine = 64;

void write_frames(std::ostream& out, const std::deque<InputChange>& inputs) {
  int64_t frame = -1;
  int on_line = 0;
  for (const InputChange& c : inputs) {
    const FrameItem* item = find_item(c.item, c.index);
    if (!item) continue;
    if (c.frame != frame || on_line == kItemsPerLine) {
      if (frame >= 0) out << "\n";
      out << "f " << c.frame;
      frame = c.frame;
      on_line = 0;
    }
    out << ' ' << item->tag;
    if (item->hi >= item->lo) out << ' ' << int{c.index};
    if (item->value == FrameItem::kReal) {
      out << ' ' << real_text(c.value);
    } else if (item->value != FrameItem::kNone) {
      out << ' ' << c.value;
    }
    ++on_line;
  }
  if (frame >= 0) out << "\n";
}

}  // namespace

bool write_replay(const std::string& path, const ReplayLog& log, std::string& error) {
  std::ostringstream out;
  out << "quasarok-replay " << log.version << "\n"
      << "seed " << log.seed << "\n"
      << "best " << log.best_score << "\n"
      << "glasses " << log.glasses_mode << "\n";
  if (log.version >= 2) out << "attract " << (log.attract ? 1 : 0) << "\n";
  if (log.frame_inputs()) {
    write_frames(out, log.inputs);
    out << "end " << log.end_frame << "\n";
    return replace_whole(path, out.str(), error);
  }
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
  return replace_whole(path, out.str(), error);
}

bool can_record_into(const std::string& path, std::string& error) {
  const auto refuse = [&](const std::string& why) {
    error = "cannot record into " + path;
    error += why;
    return false;
  };
  struct stat st;
  const std::string target = FollowLinks(path);
  if (StatPath(target, st) != 0) {
    if (errno != ENOENT) return refuse(std::string(" (") + std::strerror(errno) + ")");
  } else if (!S_ISREG(st.st_mode)) {
    return refuse(std::string(": it is ") + FileTypeName(st.st_mode) + ", not a file");
  }
  // The recording is written at the end, beside its target and renamed over
  // it: a folder that cannot take it would lose the whole game played.
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".")
                             : slash == 0               ? std::string("/")
                                                        : target.substr(0, slash);
  if (StatPath(folder, st) != 0 || !S_ISDIR(st.st_mode))
    return refuse(": the folder " + folder + " is missing");
  if (!DirectoryWritable(folder)) {
    return refuse(": the folder " + folder + " is not writable (" + std::strerror(errno) + ")");
  }
  return true;
}
