#pragma once
// Named byte blobs linked into the program, opened as "incbin::name".

#include <cstdint>
#include <memory>
#include <string>

#include "platform/memory_stream.h"
#include "platform/stream.h"

// 1 when added, 0 when the name is taken (the first registration wins).
// The bytes are not copied: they must live as long as the program. The first
// call also registers the "incbin" stream factory.
int RegisterEmbeddedResource(const std::string& name, const void* data, int size);
// Exact, case-sensitive names. Null / 0 for an unknown name.
const uint8_t* EmbeddedResourceData(const std::string& name);
int EmbeddedResourceSize(const std::string& name);

// "incbin::name" for reading only: a read-only TRamStream over the bytes.
class TRamStreamFactory : public TStreamFactory {
 public:
  std::shared_ptr<TStream> CreateStream(const std::string& url, const std::string& protocol,
                                        const std::string& path, int readable,
                                        int writeable) override;
};
