/*
 * Drives the input module through SDL's own event queue: each test pushes synthetic keyboard,
 * mouse, window, text and quit events, then checks the module's queries, which in these tests take
 * pending events themselves without an explicit PollSystem. Hit counts build up between reads and
 * reset when read, while held state, pointer position and suspension persist. Hooks on
 * EmitEventHook and the window event observer show the translated events and their order. The
 * fixture resets the input window and quit request before each test and drains the queue
 * afterwards, so leftover events are consumed before the next test starts.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <cstring>
#include <vector>

#include "platform/input.h"
#include "platform/quit_signals.h"
#include "platform/sdl/sdl_system_driver.h"

namespace {

// Drives the input module with events pushed onto SDL's queue, as the window
// system would.
class InputSDLEvents : public ::testing::Test {
 protected:
  // Runs once per suite: the video subsystem is needed for the hidden windows some tests open, and
  // the events subsystem for the queue every helper pushes onto; SDL_InitSubSystem returns 0 on
  // success.
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

  // Resets the presentation to no window, scale 1 and no offset, and turns polled input on.
  // TakeQuitRequest is called only to discard any request left pending, so each test starts with
  // none.
  void SetUp() override {
    SetInputWindow(nullptr, 1.0f, 0, 0);
    EnablePolledInput();
    TakeQuitRequest();
  }
  // Detaches the window from the input module before destroying it, then polls once so events
  // still queued, such as releases pushed at the end of a test, are consumed while polled input is
  // still enabled.
  void TearDown() override {
    SetInputWindow(nullptr, 1.0f, 0, 0);
    if (window) SDL_DestroyWindow(window);
    PollSystem();
    DisablePolledInput();
  }

  // SDL_PushEvent returns 1 when the event was queued; as with any gtest ASSERT in a helper, a
  // failure marks the test failed but returns only from this function.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

  // Builds a key event whose pressed or released state follows the type and whose key code is
  // derived from the scancode. The modifier defaults to KMOD_NUM, a lock state rather than a held
  // modifier, and tests pass KMOD_LCTRL or KMOD_NONE where the translated modifiers matter.
  static void Key(Uint32 type, SDL_Scancode sc, bool repeat = false, Uint16 mod = KMOD_NUM) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(sc);
    e.key.keysym.mod = mod;
    Push(e);
  }
  static void Press(SDL_Scancode sc) { Key(SDL_KEYDOWN, sc); }
  static void Release(SDL_Scancode sc) { Key(SDL_KEYUP, sc); }

  // Window id 0 by default; no test passes another value.
  static void WindowEvent(Uint8 what, Uint32 window_id = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = window_id;
    Push(e);
  }

  static void Button(Uint32 type, Uint8 button, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }

  // state is SDL's bitmask of buttons held during the move, used by the translated-event and
  // enter/leave tests.
  static void Motion(int x, int y, Uint32 state = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    Push(e);
  }

  // Creates a hidden window at the origin and polls once, so whatever events SDL queues for the
  // new window are handled before the test pushes its own.
  void OpenWindow(int w, int h) {
    window = SDL_CreateWindow("input test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    PollSystem();
  }

  SDL_Window* window = nullptr;
};

}  // namespace

// The first real press counts one hit and auto-repeat downs add none. Reading the count resets it,
// so after another repeat it is 0, while IsKeyDown still reports the key held until the release.
TEST_F(InputSDLEvents, HeldKeyWithAutoRepeatCountsOnce) {
  Press(SDL_SCANCODE_SPACE);
  for (int i = 0; i < 5; ++i) Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true);
  EXPECT_EQ(KeyHitCount(KEY_SPACE), 1);
  Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, true);
  EXPECT_EQ(KeyHitCount(KEY_SPACE), 0);
  EXPECT_EQ(IsKeyDown(KEY_SPACE), 1);
  Release(SDL_SCANCODE_SPACE);
  EXPECT_EQ(IsKeyDown(KEY_SPACE), 0);
}

// Hits add up across press and release pairs until read: three escape presses give 3, the next
// read gives 0, and each key keeps its own count.
TEST_F(InputSDLEvents, PressesBetweenReadsAddUp) {
  for (int i = 0; i < 3; ++i) {
    Press(SDL_SCANCODE_ESCAPE);
    Release(SDL_SCANCODE_ESCAPE);
  }
  Press(SDL_SCANCODE_A);
  EXPECT_EQ(KeyHitCount(KEY_ESCAPE), 3);
  EXPECT_EQ(KeyHitCount(KEY_ESCAPE), 0);
  EXPECT_EQ(KeyHitCount(KEY_A), 1);
}

// ClearKeyState forgets both the held flag and the hits. A repeat down, which arrives while the
// key is still physically held, does not make it down again; only a release followed by a fresh
// press counts.
TEST_F(InputSDLEvents, ClearedKeyNeedsANewPress) {
  Press(SDL_SCANCODE_LEFT);
  EXPECT_EQ(IsKeyDown(KEY_LEFT), 1);
  ClearKeyState();
  EXPECT_EQ(IsKeyDown(KEY_LEFT), 0);
  EXPECT_EQ(KeyHitCount(KEY_LEFT), 0);

  Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT, true);
  EXPECT_EQ(IsKeyDown(KEY_LEFT), 0);
  Release(SDL_SCANCODE_LEFT);
  Press(SDL_SCANCODE_LEFT);
  EXPECT_EQ(IsKeyDown(KEY_LEFT), 1);
  EXPECT_EQ(KeyHitCount(KEY_LEFT), 1);
  Release(SDL_SCANCODE_LEFT);
}

// Each left or right modifier reports its own code, is counted as one hit, and never also sets the
// codes 16, 17 or 18.
TEST_F(InputSDLEvents, ModifiersAreTheirLeftAndRightCodes) {
  const struct {
    SDL_Scancode sc;
    int32_t code;
  } keys[] = {{SDL_SCANCODE_LCTRL, 162}, {SDL_SCANCODE_RCTRL, 163},  {SDL_SCANCODE_LALT, 164},
              {SDL_SCANCODE_RALT, 165},  {SDL_SCANCODE_LSHIFT, 160}, {SDL_SCANCODE_RSHIFT, 161}};
  for (const auto& k : keys) {
    Press(k.sc);
    EXPECT_EQ(IsKeyDown(k.code), 1) << k.code;
    for (int32_t generic : {16, 17, 18}) EXPECT_EQ(IsKeyDown(generic), 0) << k.code;
    EXPECT_EQ(KeyHitCount(k.code), 1) << k.code;
    Release(k.sc);
    EXPECT_EQ(IsKeyDown(k.code), 0) << k.code;
  }
}

// Losing focus suspends the app and drops held keys, held buttons and their hit counts, but keeps
// the pointer position from the last motion.
TEST_F(InputSDLEvents, FocusLossClearsStateAndSuspends) {
  Press(SDL_SCANCODE_UP);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
  Motion(40, 50);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(IsAppSuspended(), 1);
  EXPECT_EQ(IsKeyDown(KEY_UP), 0);
  EXPECT_EQ(KeyHitCount(KEY_UP), 0);
  EXPECT_EQ(IsMouseDown(MOUSE_LEFT), 0);
  EXPECT_EQ(MouseHitCount(MOUSE_LEFT), 0);
  EXPECT_EQ(MouseX(), 40);  // the position is not state to clear

  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(IsAppSuspended(), 0);
  // Still physically held: only a new press counts.
  Key(SDL_KEYDOWN, SDL_SCANCODE_UP, true);
  EXPECT_EQ(KeyHitCount(KEY_UP), 0);
  Release(SDL_SCANCODE_UP);
  Press(SDL_SCANCODE_UP);
  EXPECT_EQ(KeyHitCount(KEY_UP), 1);
  Release(SDL_SCANCODE_UP);
}

// A window close and an SDL_QUIT handled in the same poll make one request. TakeQuitRequest
// returns it and clears it, so the second take gives 0.
TEST_F(InputSDLEvents, OneQuitRequestPerClose) {
  // Closing the last window: SDL queues the close and then its own quit.
  WindowEvent(SDL_WINDOWEVENT_CLOSE);
  // Aggregate initialisation sets only the type, the first member of the SDL_Event union.
  Push(SDL_Event{SDL_QUIT});
  EXPECT_EQ(TakeQuitRequest(), 1);
  EXPECT_EQ(TakeQuitRequest(), 0);

  Push(SDL_Event{SDL_QUIT});  // a quit of its own (a signal)
  EXPECT_EQ(TakeQuitRequest(), 1);

  // The close is taken on its own here, so the SDL_QUIT pushed after it falls in a later poll and
  // is not merged into it.
  WindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(TakeQuitRequest(), 1);
  Push(SDL_Event{SDL_QUIT});  // a later poll: a new request
  EXPECT_EQ(TakeQuitRequest(), 1);
  EXPECT_EQ(TakeQuitRequest(), 0);
}

// X1 has no button code and is ignored. Middle pressed, released and pressed again counts two hits
// while still held.
TEST_F(InputSDLEvents, MouseButtonsAndWheel) {
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1);  // no code
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
  Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
  EXPECT_EQ(IsMouseDown(MOUSE_RIGHT), 1);
  EXPECT_EQ(MouseHitCount(MOUSE_RIGHT), 1);
  EXPECT_EQ(MouseHitCount(MOUSE_MIDDLE), 2);
  EXPECT_EQ(MouseHitCount(MOUSE_LEFT), 0);

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  Push(wheel);
  // A flipped wheel event counts negated, so the total is 2 + (-1) = 1.
  wheel.wheel.y = 1;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Push(wheel);
  EXPECT_EQ(MouseZ(), 1);

  Motion(7, 9);
  // ClearMouseState zeroes the wheel total and the held buttons but leaves the position at 7,9
  // from the last motion.
  ClearMouseState();
  EXPECT_EQ(MouseZ(), 0);
  EXPECT_EQ(IsMouseDown(MOUSE_RIGHT), 0);
  EXPECT_EQ(MouseX(), 7);
  EXPECT_EQ(MouseY(), 9);
}

// A window pixel maps to floor((window + 0.5 - offset) / scale). For example, x 101 gives 1.5 /
// 1.25 = 1.2, so 1; x 50 gives -49.5 / 1.25 = -39.6, so -40. Results outside 0..639 are not
// clamped, as 640 and -1 show.
TEST_F(InputSDLEvents, PositionsInSurfacePixelsWhenScaledAndLetterboxed) {
  OpenWindow(1000, 600);
  // 640x480 at 1.25 fills the height; 100-pixel bars left and right.
  SetInputWindow(window, 1.25f, 100, 0);
  const struct {
    int wx, wy;
    int32_t sx, sy;
  } cases[] = {
      // A window pixel counts for the surface pixel under its centre.
      {100, 0, 0, 0},       {101, 1, 1, 1},       {103, 3, 2, 2},   {487, 275, 310, 220},
      {899, 599, 639, 479}, {900, 300, 640, 240}, {50, 10, -40, 8}, {99, 0, -1, 0},
  };
  for (const auto& c : cases) {
    Motion(c.wx, c.wy);
    EXPECT_EQ(MouseX(), c.sx) << c.wx << "," << c.wy;
    EXPECT_EQ(MouseY(), c.sy) << c.wx << "," << c.wy;
  }
}

// MoveMouse places the pointer on a surface pixel, and the position read back must be that same
// pixel under each scale and offset, including a negative offset that crops the surface.
TEST_F(InputSDLEvents, MoveMouseLandsOnTheSurfacePixel) {
  OpenWindow(1000, 600);
  const struct {
    float scale;
    int ox, oy;
  } presentations[] = {{1.0f, 0, 0}, {1.25f, 100, 0}, {2.0f, -140, -180}, {1.35f, 68, 0}};
  for (const auto& p : presentations) {
    SetInputWindow(window, p.scale, p.ox, p.oy);
    for (auto [x, y] : {std::pair{310, 220}, std::pair{0, 0}, std::pair{639, 479}}) {
      // Skips pixels that do not lie wholly inside the 1000x600 window. At scale 2 and offset
      // -140, x 0 starts at -140 and x 639 ends at 1140, so only 310,220 is tried.
      if (p.ox + (x + 1) * p.scale > 1000 || p.oy + (y + 1) * p.scale > 600) continue;
      if (p.ox + x * p.scale < 0 || p.oy + y * p.scale < 0) continue;
      MoveMouse(x, y);
      EXPECT_EQ(MouseX(), x) << "scale " << p.scale << " at " << x << "," << y;
      EXPECT_EQ(MouseY(), y) << "scale " << p.scale << " at " << x << "," << y;
    }
  }
}

namespace {

// Flat copy of the fields a recorded event is checked on; the defaulted == compares all five.
struct Seen {
  int32_t id, data, mods, x, y;
  bool operator==(const Seen&) const = default;
};
// Global because hooks are plain functions without captures; each test points it at a local vector
// and removes the hook before that vector goes away.
std::vector<Seen>* seen_events = nullptr;

// Reads the hook data as a TEvent, records it, and returns the data as it came.
THookData RecordEvent(int32_t, const THookData& data, const THookData&) {
  const auto* e = static_cast<const TEvent*>(data.get());
  seen_events->push_back({e->id, e->data, e->mods, e->x, e->y});
  return data;
}

// gtest calls this to print Seen values in failure messages.
void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{" << s.id << "," << s.data << "," << s.mods << "," << s.x << "," << s.y << "}";
}

}  // namespace

// Each SDL event becomes zero or more translated events in queue order. A Return down with control
// held yields a key down and a key character 13, and a repeat yields a repeat and another
// character. A text input yields one character per UTF-8 code point, and a scancode with no code
// yields nothing.
TEST_F(InputSDLEvents, TranslatedEvents) {
  std::vector<Seen> events;
  seen_events = &events;
  AddHook(EmitEventHook(), RecordEvent, {}, 10);

  Key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, false, KMOD_LCTRL);
  Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, false, KMOD_LCTRL);
  Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, true, KMOD_LCTRL);
  Key(SDL_KEYUP, SDL_SCANCODE_LCTRL, false, KMOD_NONE);
  Key(SDL_KEYDOWN, SDL_SCANCODE_UNKNOWN, false, KMOD_NONE);  // no code: dropped
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "a\xC3\xA9\xE2\x82\xAC");  // a, e-acute, euro
  Push(text);
  // The move events carry a value derived from the held-button mask: 2, 4 and 1 for these three
  // masks in the expected list.
  Motion(3, 4, SDL_BUTTON_LMASK | SDL_BUTTON_RMASK);
  Motion(5, 6, SDL_BUTTON_LMASK | SDL_BUTTON_MMASK);
  Motion(7, 8, SDL_BUTTON_LMASK);
  // No query is called in this test, so this poll is what hands the pushed events to the hook.
  PollSystem();
  RemoveHook(EmitEventHook(), RecordEvent);

  const std::vector<Seen> expected = {
      {EVENT_KEYDOWN, 162, MODIFIER_CONTROL, 0, 0},
      {EVENT_KEYDOWN, 13, MODIFIER_CONTROL, 0, 0},
      {EVENT_KEYCHAR, 13, MODIFIER_CONTROL, 0, 0},
      {EVENT_KEYREPEAT, 13, MODIFIER_CONTROL, 0, 0},
      {EVENT_KEYCHAR, 13, MODIFIER_CONTROL, 0, 0},
      {EVENT_KEYUP, 162, 0, 0, 0},
      {EVENT_KEYCHAR, 'a', 0, 0, 0},
      {EVENT_KEYCHAR, 0xE9, 0, 0, 0},
      {EVENT_KEYCHAR, 0x20AC, 0, 0, 0},
      {EVENT_MOUSEMOVE, 2, 0, 3, 4},
      {EVENT_MOUSEMOVE, 4, 0, 5, 6},
      {EVENT_MOUSEMOVE, 1, 0, 7, 8},
  };
  EXPECT_EQ(events, expected);
  // Return was pressed above and never released; this release is left for TearDown's poll.
  Key(SDL_KEYUP, SDL_SCANCODE_RETURN);
}

namespace {

// Receives each event's data as the hook finishes with it, which gives the order in which events
// completed.
std::vector<int32_t>* finished = nullptr;

// Reads input from inside event handling, as a careless hook might.
THookData QueryInsideHook(int32_t, const THookData& data, const THookData&) {
  // The result is unused; the call matters only for whether it processes pending events from
  // inside the hook.
  KeyHitCount(KEY_SPACE);
  finished->push_back(static_cast<const TEvent*>(data.get())->data);
  return data;
}

}  // namespace

// With the hook at priority 5 reading input, A's event must complete before B's, and A's hit must
// survive for the read after the poll.
TEST_F(InputSDLEvents, QueryFromInsideAHookDoesNotNestAPoll) {
  std::vector<int32_t> order;
  finished = &order;
  AddHook(EmitEventHook(), QueryInsideHook, {}, 5);
  Press(SDL_SCANCODE_A);
  Press(SDL_SCANCODE_B);
  PollSystem();
  RemoveHook(EmitEventHook(), QueryInsideHook);
  // A nested poll would have finished B before A.
  EXPECT_EQ(order, (std::vector<int32_t>{KEY_A, KEY_A + 1}));
  EXPECT_EQ(KeyHitCount(KEY_A), 1);
}

TEST_F(InputSDLEvents, PointerVisibilityDoesNotAccumulate) {
  OpenWindow(640, 480);
  SetMouseVisible(0);
  SetMouseVisible(0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  SetMouseVisible(1);  // one call undoes any number of hides
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  // With HideMouse and ShowMouse the last call decides, however many came before; the state is
  // read back from SDL through SDL_ShowCursor(SDL_QUERY).
  HideMouse();
  ShowMouse();
  ShowMouse();
  HideMouse();
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  // Leaves the cursor shown for later tests.
  ShowMouse();
}

// WaitSystem handles every event already queued before returning: peeking the queue finds nothing,
// and both keys have their hit.
TEST_F(InputSDLEvents, WaitReturnsWithTheEventsTaken) {
  Press(SDL_SCANCODE_SPACE);
  Press(SDL_SCANCODE_RCTRL);
  WaitSystem();
  SDL_Event left;
  EXPECT_EQ(SDL_PeepEvents(&left, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
  EXPECT_EQ(KeyHitCount(KEY_SPACE), 1);
  EXPECT_EQ(KeyHitCount(KEY_RCONTROL), 1);
}

// The observer runs after the input module has handled each window event, so it already sees
// suspension set at the focus loss and cleared at the focus gain.
TEST_F(InputSDLEvents, WindowObserverSeesWindowEventsAfterInput) {
  std::vector<std::pair<int, int32_t>> seen;  // window event, suspended at that time
  SetWindowEventObserver(
      [&](const SDL_WindowEvent& e) { seen.emplace_back(e.event, IsAppSuspended()); });
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PollSystem();
  // Clears the observer, whose lambda holds a reference to the local vector.
  SetWindowEventObserver({});
  EXPECT_EQ(seen, (std::vector<std::pair<int, int32_t>>{{SDL_WINDOWEVENT_FOCUS_LOST, 1},
                                                        {SDL_WINDOWEVENT_SIZE_CHANGED, 1},
                                                        {SDL_WINDOWEVENT_FOCUS_GAINED, 0}}));
}

// The first motion inside the window emits an enter before its move. Moving to x 700, past the
// 640-pixel width, emits a leave and still a move, since the button is held. Coming back emits an
// enter again.
TEST_F(InputSDLEvents, EnterAndLeaveFollowThePointer) {
  OpenWindow(640, 480);
  SetInputWindow(window, 1.0f, 0, 0);
  std::vector<Seen> events;
  seen_events = &events;
  AddHook(EmitEventHook(), RecordEvent, {}, 10);
  Motion(10, 20);
  Motion(11, 21);
  Motion(700, 30, SDL_BUTTON_LMASK);  // dragged out while the button is held
  Motion(12, 22);
  PollSystem();
  RemoveHook(EmitEventHook(), RecordEvent);

  std::vector<int32_t> kinds;
  for (const Seen& s : events) kinds.push_back(s.id);
  EXPECT_EQ(kinds, (std::vector<int32_t>{EVENT_MOUSEENTER, EVENT_MOUSEMOVE, EVENT_MOUSEMOVE,
                                         EVENT_MOUSELEAVE, EVENT_MOUSEMOVE, EVENT_MOUSEENTER,
                                         EVENT_MOUSEMOVE}));
  // The enter carries the pointer position, 10,20, and data 0.
  EXPECT_EQ(events[0], (Seen{EVENT_MOUSEENTER, 0, 0, 10, 20}));
  EXPECT_EQ(MouseX(), 12);
}

#ifndef _WIN32  // Windows delivers console events, not signals
// A logout (SIGHUP), Ctrl+C or a service stop asks the game to close like its
// window's close button, so the exit path that saves runs.
TEST_F(InputSDLEvents, QuitSignalsBecomeOneCloseRequestEach) {
  // Installs the handlers. Each raised signal then leaves a pending request that IsQuitRequested
  // reports without clearing and TakeQuitRequest takes once.
  CatchQuitSignals();
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    ASSERT_EQ(std::raise(sig), 0);
    EXPECT_EQ(IsQuitRequested(), 1) << sig;
    EXPECT_EQ(TakeQuitRequest(), 1) << sig;
    EXPECT_EQ(TakeQuitRequest(), 0) << sig;
  }
}
#endif
