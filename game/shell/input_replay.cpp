/*
 * Records a run's input and plays it back, standing in front of the platform's system and joystick
 * drivers. While recording, each poll ticks a clock of frame and poll number. Every event without
 * a source is logged with that time, and the joystick wrapper logs its answers and changed
 * readings. While replaying, the same clock decides when logged events are emitted again, live
 * events other than a close are dropped, and pad answers come from the log in the order asked. The
 * begin and end calls install and remove these pieces together.
 */
#include "game/shell/input_replay.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "game/shell/frame.h"
#include "game/shell/player_input.h"
#include "platform/event.h"
#include "platform/hook.h"
#include "platform/input.h"
#include "platform/system_driver.h"

namespace {

// Which poll of which frame the game is at.
struct PollClock {
  // Starts at -1, so the first tick always opens a frame at poll 0.
  long frame = -1;
  int poll = 0;

  void tick() {
    const long now = frames_presented();
    if (now != frame) {
      frame = now;
      poll = 0;
    } else if (poll < INT32_MAX) {
      ++poll;
    }
  }
};

bool same_reading(const TJoystickReading& a, const TJoystickReading& b) {
  // Compared byte by byte, so float fields match only when their bits are identical.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// --- recording ---

ReplayLog* recording = nullptr;
PollClock record_clock;

// Stands in front of the driver installed before it, which it polls and
// hands the pointer to; the two drivers below differ only in how they poll.
class WrappingSystemDriver : public TSystemDriver {
 public:
  void MoveMouse(int32_t x, int32_t y) override { Wrapped().MoveMouse(x, y); }
  void SetMouseVisible(int32_t visible) override { Wrapped().SetMouseVisible(visible); }

  void Install() {
    // Takes whatever driver is current, possibly another wrapper, and puts this one in its place.
    wrapped_ = &SystemDriver();
    SetSystemDriver(this);
  }
  // Puts the wrapped driver back.
  void Uninstall() {
    SetSystemDriver(wrapped_ == &PlatformSystemDriver() ? nullptr : wrapped_);
    wrapped_ = nullptr;
  }

 protected:
  // With nothing wrapped, calls go straight to the platform driver.
  TSystemDriver& Wrapped() { return wrapped_ ? *wrapped_ : PlatformSystemDriver(); }

 private:
  TSystemDriver* wrapped_ = nullptr;
};

class RecordingSystemDriver : public WrappingSystemDriver {
 public:
  void Poll() override {
    // The clock ticks before the real poll, so events that poll emits are stamped with the new
    // poll number.
    record_clock.tick();
    Wrapped().Poll();
  }
  void Wait() override {
    record_clock.tick();
    Wrapped().Wait();
  }
};

THookData record_event(int32_t, const THookData& data, const THookData&) {
  const auto* event = static_cast<const TEvent*>(data.get());
  // Events carrying a source, such as those the replay emits, are not logged. A frame before the
  // first tick is stored as 0.
  if (recording && event && !event->source) {
    recording->events.push_back({record_clock.frame < 0 ? 0 : record_clock.frame, record_clock.poll,
                                 event->id, event->data, event->mods, event->x, event->y});
  }
  return data;
}

// Writes down every answer of the driver it wraps.
class RecordingJoystickDriver : public TJoystickDriver {
 public:
  explicit RecordingJoystickDriver(std::shared_ptr<TJoystickDriver> real)
      : real_(std::move(real)) {}
  int32_t DeviceCount() override { return answer(real_->DeviceCount()); }
  // Presence is logged as 1 or 0 in the same answer list as DeviceCount, in the order the calls
  // come.
  bool Present(int32_t id) override { return answer(real_->Present(id) ? 1 : 0) != 0; }
  bool Read(int32_t id, TJoystickReading& out) override {
    const bool ok = real_->Read(id, out);
    // A failed read is logged and returned as an empty reading, so the replay hands back the same
    // thing.
    if (!ok) out = TJoystickReading{};
    // Only changes are kept: a stick at rest costs nothing.
    auto& reads = recording->joystick_reads;
    if (reads.empty() || reads.back().ok != ok || !same_reading(reads.back().reading, out)) {
      // Each kept entry carries the index of the read it came from; the replay holds it until the
      // next entry's index.
      reads.push_back({reads_, ok, out});
    }
    ++reads_;
    return ok;
  }

 private:
  int32_t answer(int32_t value) {
    recording->joystick_answers.push_back(value);
    return value;
  }
  std::shared_ptr<TJoystickDriver> real_;
  long reads_ = 0;
};

RecordingSystemDriver recording_driver;
// The pad the recording reads through, installed again when it ends.
std::shared_ptr<TJoystickDriver> recorded_joysticks;
constexpr int32_t kFirstHookPriority = 1 << 30;

// --- replaying ---

const ReplayLog* replay = nullptr;
PollClock replay_clock;
size_t next_event = 0;
bool live_quit = false;

// Marks the events this module emits, so the filter lets them through.
const std::shared_ptr<void>& replay_source() {
  // Any unique object will do: only the pointer's identity marks an event.
  static const std::shared_ptr<void> source = std::make_shared<int>(0);
  return source;
}

void emit_due_events() {
  while (next_event < replay->events.size()) {
    const ReplayEvent& e = replay->events[next_event];
    // An event is due once the clock reaches its frame and poll; several due together all come out
    // in one poll, in log order.
    if (e.frame > replay_clock.frame ||
        (e.frame == replay_clock.frame && e.poll > replay_clock.poll))
      break;
    ++next_event;
    // Emitted with replay_source, so filter_live_events lets it through.
    TEvent::Create(e.id, replay_source(), e.data, e.mods, e.x, e.y)->Emit();
  }
}

class ReplaySystemDriver : public WrappingSystemDriver {
 public:
  void Poll() override {
    replay_clock.tick();
    // The real poll still runs and its events pass through the filter; then the log's events due
    // at this poll follow.
    Wrapped().Poll();
    emit_due_events();
  }
  void Wait() override { Poll(); }  // recorded input never makes the game wait
};

// The player's own input is dropped during a replay; closing the window
// still ends it.
THookData filter_live_events(int32_t, const THookData& data, const THookData&) {
  const auto* event = static_cast<const TEvent*>(data.get());
  // A live close is noted and let through, so replay_interrupted can report it.
  if (!replay || !event || event->source == replay_source()) return data;
  if (event->id == EVENT_APPTERMINATE) {
    live_quit = true;
    return data;
  }
  return nullptr;
}

class ReplayJoystickDriver : public TJoystickDriver {
 public:
  int32_t DeviceCount() override { return answer(); }
  bool Present(int32_t) override { return answer() != 0; }
  bool Read(int32_t, TJoystickReading& out) override {
    const auto& reads = replay->joystick_reads;
    while (next_ < reads.size() && reads[next_].index <= reads_) current_ = reads[next_++];
    ++reads_;
    out = current_.reading;
    return current_.ok;
  }

 private:
  int32_t answer() {
    const auto& answers = replay->joystick_answers;
    // Past the log's end, every count and presence answer is 0.
    return next_answer_ < answers.size() ? answers[next_answer_++] : 0;
  }
  size_t next_answer_ = 0;
  size_t next_ = 0;
  long reads_ = 0;
  ReplayJoystickRead current_;
};

ReplaySystemDriver replay_driver;
// The pad the replay stands in for, installed again when it ends.
std::shared_ptr<TJoystickDriver> live_joysticks;

}  // namespace

void begin_recording(ReplayLog& log, std::shared_ptr<TJoystickDriver> joysticks) {
  recording = &log;
  log.version = kFrameInputVersion - 1;
  use_polled_input();
  record_clock = PollClock{};
  recording_driver.Install();
  recorded_joysticks = joysticks;
  // The real pad answers through the wrapper; the same pointer is kept in recorded_joysticks so
  // end_recording can put it back.
  SetJoystickDriver(std::make_shared<RecordingJoystickDriver>(std::move(joysticks)));
  AddHook(EmitEventHook(), record_event, {}, kFirstHookPriority);
}

void end_recording() {
  if (!recording) return;
  // The hook comes off first, then the drivers: the reverse of begin_recording.
  RemoveHook(EmitEventHook(), record_event);
  recording_driver.Uninstall();
  SetJoystickDriver(std::move(recorded_joysticks));
  recording = nullptr;
}

void begin_replay(const ReplayLog& log, std::shared_ptr<TJoystickDriver> joysticks) {
  replay = &log;
  replay_clock = PollClock{};
  next_event = 0;
  live_quit = false;
  replay_driver.Install();
  live_joysticks = std::move(joysticks);
  SetJoystickDriver(std::make_shared<ReplayJoystickDriver>());
  AddHook(EmitEventHook(), filter_live_events, {}, kFirstHookPriority);
  // When the log holds frame inputs, use_recorded_input takes them; otherwise polling goes on,
  // with events and pad answers coming from the log.
  if (log.frame_inputs()) {
    use_recorded_input(log);
  } else {
    use_polled_input();
  }
}

void end_replay() {
  // Calling end without a matching begin does nothing.
  if (!replay) return;
  RemoveHook(EmitEventHook(), filter_live_events);
  replay_driver.Uninstall();
  SetJoystickDriver(std::move(live_joysticks));
  replay = nullptr;
  use_polled_input();
}

bool replaying() {
  return replay != nullptr;
}

int replay_polls() {
  return replay_clock.poll;
}

// Moves the clock forward within the current frame past polls where nothing is due. Example: the
// clock is at poll 3, the next event is at poll 20, and a round is 4 polls; (20-3-1)/4 gives 4
// rounds, so the clock goes to 19 and the event comes on the next poll.
void replay_skip_idle_rounds(int polls_per_round) {
  if (!replay || polls_per_round <= 0 || next_event >= replay->events.size()) return;
  const ReplayEvent& e = replay->events[next_event];
  // Only an event in the current frame is skipped toward; one in a later frame needs frames to
  // pass, not polls.
  if (e.frame != replay_clock.frame) return;
  // Whole rounds only, so the input comes at the same poll of its round.
  const long rounds = (static_cast<long>(e.poll) - replay_clock.poll - 1) / polls_per_round;
  if (rounds > 0) replay_clock.poll += static_cast<int>(rounds * polls_per_round);
}

bool replay_input_exhausted() {
  if (!replay) return false;
  // True when no logged event remains at the current frame or before it.
  return next_event >= replay->events.size() ||
         replay->events[next_event].frame > replay_clock.frame;
}

bool replay_interrupted() {
  return live_quit;
}
