// Streams over stdio files, and the file-kind query.
#include <sys/stat.h>

#include <climits>

#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/stream.h"

namespace {

// Caps values above INT_MAX at INT_MAX, so a file past that size reports INT_MAX.
int ClampToInt(long v) {
  if (v > INT_MAX) return INT_MAX;
  return static_cast<int>(v);
}

}  // namespace

std::shared_ptr<TCStream> TCStream::OpenFile(const std::string& path, int readable, int writeable) {
  const char* mode = "rb";
  int stream_mode = MODE_READ;
  // Read-write uses "r+b", which needs an existing file and keeps its contents; write-only "wb"
  // creates or truncates; anything else, even neither flag, opens for reading.
  if (readable && writeable) {
    mode = "r+b";
    stream_mode = MODE_READ | MODE_WRITE;
  } else if (writeable) {
    mode = "wb";
    stream_mode = MODE_WRITE;
  }
  std::string resolved = ResolvePath(path);
  // An empty resolved path yields null without opening anything.
  if (resolved.empty()) return nullptr;
  return CreateWithCStream(OpenCFile(resolved, mode), stream_mode);
}

std::shared_ptr<TCStream> TCStream::CreateWithCStream(std::FILE* file, int mode) {
  if (!file) return nullptr;
  auto s = std::make_shared<TCStream>();
  s->_cstream = file;
  s->_mode = mode;
  long pos = std::ftell(file);
  if (pos < 0) {
    // Pipes and the like cannot tell; ReadStream buffers them.
    s->_pos = -1;
    s->_size = -1;
    return s;
  }
  s->_pos = ClampToInt(pos);
  // The size comes from seeking to the end and back to the saved position, so a file already read
  // part-way keeps its place.
  std::fseek(file, 0, SEEK_END);
  s->_size = ClampToInt(std::ftell(file));
  std::fseek(file, pos, SEEK_SET);
  return s;
}

TCStream::~TCStream() {
  Close();
}

int TCStream::Seek(int pos) {
  if (!_cstream) return _pos;
  std::fseek(_cstream, pos, SEEK_SET);
  _pos = ClampToInt(std::ftell(_cstream));
  // A seek is itself the positioning call stdio needs, so the next read or write need not add one.
  last_op_ = 0;
  return _pos;
}

int TCStream::Flush() {
  if (_cstream) std::fflush(_cstream);
  return 0;
}

int TCStream::Close() {
  if (!_cstream) return 0;
  std::fflush(_cstream);
  std::fclose(_cstream);
  _cstream = nullptr;
  _pos = 0;
  _size = 0;
  return 0;
}

// stdio wants a positioning call between a read and a write on one file.
void TCStream::SwitchDirection(int op) {
  // A no-op seek to the current position suffices; it runs only when the direction changes, never
  // on the first operation.
  if (last_op_ != 0 && last_op_ != op) std::fseek(_cstream, 0, SEEK_CUR);
  last_op_ = op;
}

int TCStream::Read(void* buf, int count) {
  if (!_cstream || count <= 0 || !(_mode & MODE_READ)) return 0;
  SwitchDirection(MODE_READ);
  int n = static_cast<int>(std::fread(buf, 1, static_cast<size_t>(count), _cstream));
  // A position of -1 (unknown) stays unknown.
  if (_pos >= 0) _pos += n;
  return n;
}

int TCStream::Write(const void* buf, int count) {
  if (!_cstream || count <= 0 || !(_mode & MODE_WRITE)) return 0;
  SwitchDirection(MODE_WRITE);
  int n = static_cast<int>(std::fwrite(buf, 1, static_cast<size_t>(count), _cstream));
  if (_pos >= 0) {
    _pos += n;
    // Writing past the end grows the known size.
    if (_pos > _size) _size = _pos;
  }
  return n;
}

// 1 for a regular file, 2 for a directory; 0 for an empty path, a name containing < or >, a failed
// stat or any other kind.
int QueryFileKind(const std::string& path) {
  std::string p = NormalizeSlashes(path);
  if (p.empty() || p.find_first_of("<>") != std::string::npos) return 0;
  struct stat st;
  if (StatPath(ResolvePath(p), st) != 0) return 0;
  if (S_ISREG(st.st_mode)) return 1;
  if (S_ISDIR(st.st_mode)) return 2;
  return 0;
}
