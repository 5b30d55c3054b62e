#pragma once
// Streams over bytes in memory.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/stream.h"

// Over memory that outlives the stream (embedded resources, caller buffers).
// Reads and writes stop at the end of the buffer; it never grows.
class TRamStream : public TStream {
 public:
  // `data` may be read-only when `writeable` is 0.
  static std::shared_ptr<TRamStream> Create(const void* data, int size, int readable,
                                            int writeable);

  int Pos() override { return _pos; }
  int Size() override { return _size; }
  int Seek(int pos) override;
  int Read(void* buf, int count) override;
  int Write(const void* buf, int count) override;

  const uint8_t* _buf = nullptr;
  int _pos = 0;
  int _size = 0;
  int _read = 0;
  int _write = 0;
};

// Owns its bytes and grows on writes past the end.
class TBankStream : public TStream {
 public:
  static std::shared_ptr<TBankStream> Create(std::vector<uint8_t> bytes = {});

  int Pos() override { return _pos; }
  int Size() override { return static_cast<int>(_bank.size()); }
  int Seek(int pos) override;
  int Read(void* buf, int count) override;
  int Write(const void* buf, int count) override;

  const std::vector<uint8_t>& Bytes() const { return _bank; }

  std::vector<uint8_t> _bank;
  int _pos = 0;
};
