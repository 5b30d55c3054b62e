#pragma once
// Hook chains: numbered lists of callbacks that each see, and may replace,
// the data the previous one returned. Events travel through one of them.

#include <array>
#include <cstdint>
#include <memory>

using THookData = std::shared_ptr<void>;
using THookFunction = THookData (*)(int32_t id, const THookData& data, const THookData& context);

struct THook {
  std::shared_ptr<THook> succ;
  int32_t priority = 0;
  THookFunction func = nullptr;
  THookData context;
};

// The ids and their chains. There is one for the process (the free functions
// below); tests may make their own.
class THookRegistry {
 public:
  static constexpr int32_t kMaxHookIds = 256;

  // 0 first; the 257th call throws std::runtime_error("Too many hook ids").
  int32_t AllocHookId();

  // Higher priorities run first; a new hook goes after all hooks of equal or
  // higher priority. An id that was never handed out throws std::out_of_range.
  void AddHook(int32_t id, THookFunction func, THookData context = {}, int32_t priority = 0);
  // Removes the first hook with this function and context; false if none.
  bool RemoveHook(int32_t id, THookFunction func, const THookData& context = {});
  bool HasHook(int32_t id, THookFunction func, const THookData& context = {}) const;

  // Hooks may add or remove hooks (themselves included) while the chain runs.
  THookData RunHooks(int32_t id, THookData data) const;

 private:
  void CheckId(int32_t id) const;

  int32_t next_id_ = 0;
  std::array<std::shared_ptr<THook>, kMaxHookIds> chains_;
};

THookRegistry& Hooks();
int32_t AllocHookId();
void AddHook(int32_t id, THookFunction func, THookData context = {}, int32_t priority = 0);
bool RemoveHook(int32_t id, THookFunction func, const THookData& context = {});
THookData RunHooks(int32_t id, THookData data);
