// Memory streams: borrowed bytes (TRamStream) and owned, growing bytes
// (TBankStream).
#include "platform/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

int Clamp(int v, int lo, int hi) {
  return std::max(lo, std::min(v, hi));
}

}  // namespace

std::shared_ptr<TRamStream> TRamStream::Create(const void* data, int size, int readable,
                                               int writeable) {
  // Rejects a negative size, or null data with a positive size. Null data with size 0 gives an
  // empty stream.
  if ((!data && size > 0) || size < 0) return nullptr;
  auto s = std::make_shared<TRamStream>();
  s->_buf = static_cast<const uint8_t*>(data);
  s->_size = size;
  // Any non-zero flag counts as enabled.
  s->_read = readable ? 1 : 0;
  s->_write = writeable ? 1 : 0;
  return s;
}

int TRamStream::Seek(int pos) {
  // A target outside 0..size lands at the nearer end, and the position reached is returned: on 10
  // bytes, Seek(-5) gives 0 and Seek(100) gives 10.
  _pos = Clamp(pos, 0, _size);
  return _pos;
}

int TRamStream::Read(void* buf, int count) {
  if (!_read || count <= 0) return 0;
  // Example: size 10, pos 7 and count 5 read 3 bytes.
  int n = std::min(count, _size - _pos);
  if (n <= 0) return 0;
  std::memcpy(buf, _buf + _pos, static_cast<size_t>(n));
  _pos += n;
  return n;
}

int TRamStream::Write(const void* buf, int count) {
  if (!_write || count <= 0) return 0;
  // Writing likewise stops at the fixed end of the buffer.
  int n = std::min(count, _size - _pos);
  if (n <= 0) return 0;
  // Only reachable for a stream created writeable, over memory the caller
  // said may be written.
  std::memcpy(const_cast<uint8_t*>(_buf) + _pos, buf, static_cast<size_t>(n));
  _pos += n;
  return n;
}

std::shared_ptr<TBankStream> TBankStream::Create(std::vector<uint8_t> bytes) {
  auto s = std::make_shared<TBankStream>();
  s->_bank = std::move(bytes);
  return s;
}

int TBankStream::Seek(int pos) {
  // Since pos never goes past the end, a later write extends the bytes without leaving a gap.
  _pos = Clamp(pos, 0, Size());
  return _pos;
}

int TBankStream::Read(void* buf, int count) {
  if (count <= 0) return 0;
  int n = std::min(count, Size() - _pos);
  if (n <= 0) return 0;
  std::memcpy(buf, _bank.data() + _pos, static_cast<size_t>(n));
  _pos += n;
  return n;
}

int TBankStream::Write(const void* buf, int count) {
  if (count <= 0) return 0;
  // The end is computed in size_t, so pos + count cannot overflow int before the resize.
  size_t end = static_cast<size_t>(_pos) + static_cast<size_t>(count);
  if (end > _bank.size()) _bank.resize(end);
  std::memcpy(_bank.data() + _pos, buf, static_cast<size_t>(count));
  _pos += count;
  // The whole count is always written, because the bank grows to fit it.
  return count;
}
