#pragma once
// Byte streams over files, memory and whatever a registered factory opens.
//
// Transfers follow one rule: reaching the end of the data is quiet (typed
// reads fill what is there and leave the rest zero), while a transfer that
// moves nothing before the end throws TStreamReadException or
// TStreamWriteException.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

class TStreamException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TStreamReadException : public TStreamException {
 public:
  TStreamReadException() : TStreamException("Error reading from stream") {}
};

class TStreamWriteException : public TStreamException {
 public:
  TStreamWriteException() : TStreamException("Error writing to stream") {}
};

// Raw transfers. The base answers "nothing there" to everything.
class TIO {
 public:
  virtual ~TIO() = default;

  virtual int Eof();  // Pos() == Size()
  // -1 when the stream cannot tell its position (not seekable).
  virtual int Pos();
  virtual int Size();
  // Returns the new position.
  virtual int Seek(int pos);
  virtual int Flush();
  virtual int Close();
  // Bytes actually moved; 0 at the end of the data or on failure.
  virtual int Read(void* buf, int count);
  virtual int Write(const void* buf, int count);
};

class TStream : public TIO {
 public:
  // Reads until `count` bytes arrived or the end is reached; always returns
  // `count`. Throws TStreamReadException when a Read before the end gives 0.
  virtual int ReadBytes(void* buf, int count);
  // Throws TStreamWriteException when a Write gives 0.
  virtual int WriteBytes(const void* buf, int count);
  // Reads and drops up to `count` bytes.
  virtual int SkipBytes(int count);

  // Little-endian; missing trailing bytes read as zero.
  int ReadByte();
  void WriteByte(int value);
  int ReadShort();  // unsigned 16-bit
  void WriteShort(int value);
  int32_t ReadInt();
  void WriteInt(int32_t value);
  int64_t ReadLong();
  void WriteLong(int64_t value);
  float ReadFloat();
  void WriteFloat(float value);
  double ReadDouble();
  void WriteDouble(double value);

  // A line ends at LF (a CR before it is dropped) or at the end of the data.
  std::string ReadLine();
  void WriteLine(std::string_view text);  // text + LF
  std::string ReadString(int length);     // `length` raw bytes
  void WriteString(std::string_view text);
};

// Stream over a C stdio file.
class TCStream : public TStream {
 public:
  static constexpr int MODE_READ = 1;
  static constexpr int MODE_WRITE = 2;

  // Backslashes become slashes and every path component is matched without
  // regard to case when the exact name is missing (see platform/paths.h).
  // Null when the file cannot be opened or the path is a directory.
  static std::shared_ptr<TCStream> OpenFile(const std::string& path, int readable, int writeable);
  // Takes ownership of `file`; null for a null file.
  static std::shared_ptr<TCStream> CreateWithCStream(std::FILE* file, int mode);

  ~TCStream() override;

  int Pos() override { return _pos; }
  int Size() override { return _size; }
  int Seek(int pos) override;
  int Flush() override;
  int Close() override;
  int Read(void* buf, int count) override;
  int Write(const void* buf, int count) override;

  int _pos = 0;
  int _size = 0;
  std::FILE* _cstream = nullptr;
  int _mode = 0;

 private:
  void SwitchDirection(int op);
  int last_op_ = 0;
};

// Opens streams for one or more "protocol::path" URLs. Protocols arrive in
// lower case (ASCII letters only).
class TStreamFactory {
 public:
  virtual ~TStreamFactory() = default;
  virtual std::shared_ptr<TStream> CreateStream(const std::string& url, const std::string& protocol,
                                                const std::string& path, int readable,
                                                int writeable) = 0;

  std::shared_ptr<TStreamFactory> _succ;
};

// Links `factory` at the head of the registry: newest is asked first.
void RegisterStreamFactory(std::shared_ptr<TStreamFactory> factory);
// Head of the registry (walk it through _succ); null when none is registered.
std::shared_ptr<TStreamFactory> StreamFactories();

// "x::y" goes to the factories, anything else without "::" is a file.
// Null when nothing opens it; never throws.
std::shared_ptr<TStream> OpenStream(const std::string& url, int readable, int writeable);
// An existing stream comes back wrapped: closing the wrapper leaves `stream`
// open. Null for a null stream.
std::shared_ptr<TStream> OpenStream(std::shared_ptr<TStream> stream, int readable, int writeable);

// OpenStream for reading / writing. For reading, a stream that cannot tell
// its position is read whole into memory and handed out as a seekable
// memory stream.
std::shared_ptr<TStream> ReadStream(const std::string& url);
std::shared_ptr<TStream> ReadStream(std::shared_ptr<TStream> stream);
std::shared_ptr<TStream> WriteStream(const std::string& url);
std::shared_ptr<TStream> WriteStream(std::shared_ptr<TStream> stream);

// 0 nothing there (or an error), 1 regular file, 2 directory. Same path
// rules as TCStream::OpenFile.
int QueryFileKind(const std::string& path);
