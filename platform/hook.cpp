/*
 * Keeps one singly linked chain of shared THook nodes per id, ordered by descending priority, with
 * a process-wide registry behind the free functions. AddHook and RemoveHook walk a pointer to the
 * link being examined, so the head and inner nodes are relinked the same way. Because nodes are
 * shared, a chain can keep running through a node that has just been unlinked.
 */
#include "platform/hook.h"

#include <stdexcept>

int32_t THookRegistry::AllocHookId() {
  if (next_id_ >= kMaxHookIds) throw std::runtime_error("Too many hook ids");
  return next_id_++;
}

void THookRegistry::CheckId(int32_t id) const {
  if (id < 0 || id >= next_id_) throw std::out_of_range("Invalid hook id");
}

void THookRegistry::AddHook(int32_t id, THookFunction func, THookData context, int32_t priority) {
  CheckId(id);
  auto hook = std::make_shared<THook>();
  hook->priority = priority;
  hook->func = func;
  hook->context = std::move(context);

  std::shared_ptr<THook>* link = &chains_[id];
  while (*link && (*link)->priority >= priority) link = &(*link)->succ;
  hook->succ = std::move(*link);
  *link = std::move(hook);
}

bool THookRegistry::RemoveHook(int32_t id, THookFunction func, const THookData& context) {
  CheckId(id);
  for (std::shared_ptr<THook>* link = &chains_[id]; *link; link = &(*link)->succ) {
    if ((*link)->func == func && (*link)->context == context) {
      // Keep the removed hook's succ: a chain that is running through it
      // still reaches the rest.
      std::shared_ptr<THook> removed = *link;
      *link = removed->succ;
      return true;
    }
  }
  return false;
}

bool THookRegistry::HasHook(int32_t id, THookFunction func, const THookData& context) const {
  CheckId(id);
  for (const THook* hook = chains_[id].get(); hook; hook = hook->succ.get()) {
    if (hook->func == func && hook->context == context) return true;
  }
  return false;
}

THookData THookRegistry::RunHooks(int32_t id, THookData data) const {
  CheckId(id);
  // Hold each hook while it runs: it may remove itself.
  for (std::shared_ptr<THook> hook = chains_[id]; hook;) {
    data = hook->func(id, data, hook->context);
    // succ is read after the call, so a hook that the call inserts right after the current one
    // still runs in this pass.
    hook = hook->succ;
  }
  return data;
}

THookRegistry& Hooks() {
  // A function-local static, built on first use.
  static THookRegistry registry;
  return registry;
}

int32_t AllocHookId() {
  return Hooks().AllocHookId();
}

void AddHook(int32_t id, THookFunction func, THookData context, int32_t priority) {
  Hooks().AddHook(id, func, std::move(context), priority);
}

bool RemoveHook(int32_t id, THookFunction func, const THookData& context) {
  return Hooks().RemoveHook(id, func, context);
}

THookData RunHooks(int32_t id, THookData data) {
  return Hooks().RunHooks(id, std::move(data));
}
