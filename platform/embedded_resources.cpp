// Registry of the byte blobs linked into the program and the "incbin"
// stream factory over it.
#include "platform/embedded_resources.h"

#include <utility>

namespace {

// One registered blob; succ points to the one registered before it, so the list runs newest first.
struct Resource {
  std::string name;
  const uint8_t* data;
  int size;
  std::shared_ptr<Resource> succ;
};

std::shared_ptr<Resource>& ResourceHead() {
  static std::shared_ptr<Resource> head;
  return head;
}

// Linear search by exact name; a match is unique, as duplicates are refused.
const Resource* Find(const std::string& name) {
  for (const Resource* r = ResourceHead().get(); r; r = r->succ.get()) {
    if (r->name == name) return r;
  }
  return nullptr;
}

}  // namespace

int RegisterEmbeddedResource(const std::string& name, const void* data, int size) {
  // The initializer runs once, on the first call, whatever that call's outcome.
  static const bool factory_registered = [] {
    RegisterStreamFactory(std::make_shared<TRamStreamFactory>());
    return true;
  }();
  (void)factory_registered;
  // Refused: a taken name, a negative size, or null data with a positive size; null data with size
  // 0 is accepted.
  if (Find(name) || size < 0 || (!data && size > 0)) return 0;
  auto r = std::make_shared<Resource>();
  r->name = name;
  r->data = static_cast<const uint8_t*>(data);
  r->size = size;
  // The new entry becomes the head.
  r->succ = ResourceHead();
  ResourceHead() = std::move(r);
  return 1;
}

const uint8_t* EmbeddedResourceData(const std::string& name) {
  const Resource* r = Find(name);
  return r ? r->data : nullptr;
}

int EmbeddedResourceSize(const std::string& name) {
  const Resource* r = Find(name);
  return r ? r->size : 0;
}

std::shared_ptr<TStream> TRamStreamFactory::CreateStream(const std::string&,
                                                         const std::string& protocol,
                                                         const std::string& path, int,
                                                         int writeable) {
  // Null for any other protocol, for any write request and for an unknown name.
  if (protocol != "incbin" || writeable) return nullptr;
  const Resource* r = Find(path);
  if (!r) return nullptr;
  return TRamStream::Create(r->data, r->size, 1, 0);
}
