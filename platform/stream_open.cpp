// URL resolution: plain paths are files, "protocol::path" goes to the
// registered factories, newest first.
#include <utility>
#include <vector>

#include "platform/memory_stream.h"
#include "platform/stream.h"

namespace {

std::shared_ptr<TStreamFactory>& FactoryHead() {
  // The function-local static avoids depending on the order in which globals across files are
  // initialized.
  static std::shared_ptr<TStreamFactory> head;
  return head;
}

// Hands out a stream that stays its owner's: Close only lets go of it.
class TStreamWrapper : public TStream {
 public:
  explicit TStreamWrapper(std::shared_ptr<TStream> stream) : stream_(std::move(stream)) {}

  // After Close, the wrapper answers like an empty stream at its end, without touching the stream
  // it let go of.
  int Eof() override { return stream_ ? stream_->Eof() : 1; }
  int Pos() override { return stream_ ? stream_->Pos() : 0; }
  int Size() override { return stream_ ? stream_->Size() : 0; }
  int Seek(int pos) override { return stream_ ? stream_->Seek(pos) : 0; }
  int Flush() override { return stream_ ? stream_->Flush() : 0; }
  int Close() override {
    // Drops only this reference; the owner's stream stays open.
    stream_.reset();
    return 0;
  }
  int Read(void* buf, int count) override { return stream_ ? stream_->Read(buf, count) : 0; }
  int Write(const void* buf, int count) override {
    return stream_ ? stream_->Write(buf, count) : 0;
  }

 private:
  std::shared_ptr<TStream> stream_;
};

// A stream that cannot tell its position is read to its end into memory.
std::shared_ptr<TStream> MakeSeekable(std::shared_ptr<TStream> stream) {
  // A Pos of -1 marks a stream that cannot tell its position; any other stream, or null, passes
  // through untouched.
  if (!stream || stream->Pos() != -1) return stream;
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  try {
    for (;;) {
      int n = stream->Read(chunk, sizeof chunk);
      // Stops at the first Read that gives 0 or less, whether at the end or on failure.
      if (n <= 0) break;
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
  } catch (const TStreamException&) {
    // Keep what arrived.
  }
  // The source is closed once its bytes are copied; the caller only ever gets the memory stream.
  stream->Close();
  return TBankStream::Create(std::move(bytes));
}

}  // namespace

void RegisterStreamFactory(std::shared_ptr<TStreamFactory> factory) {
  if (!factory) return;
  // The new factory is linked in front of the current head, so the latest registration is asked
  // first.
  factory->_succ = FactoryHead();
  FactoryHead() = std::move(factory);
}

std::shared_ptr<TStreamFactory> StreamFactories() {
  return FactoryHead();
}

std::shared_ptr<TStream> OpenStream(const std::string& url, int readable, int writeable) {
  size_t sep = url.find("::");
  // An empty URL goes to the factories with an empty protocol and path instead of opening a file.
  if (!url.empty() && sep == std::string::npos) {
    return TCStream::OpenFile(url, readable, writeable);
  }
  std::string protocol;
  std::string path;
  if (sep != std::string::npos) {
    protocol = url.substr(0, sep);
    // Splits at the first "::": "Pak::maps/a.bsp" gives protocol "Pak" and path "maps/a.bsp", and
    // the protocol is lowercased to "pak" next.
    path = url.substr(sep + 2);
  }
  for (char& c : protocol) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (auto f = FactoryHead(); f; f = f->_succ) {
    std::shared_ptr<TStream> s;
    try {
      s = f->CreateStream(url, protocol, path, readable, writeable);
    } catch (const TStreamException&) {
      s = nullptr;
    }
    if (s) return s;
  }
  return nullptr;
}

// The read and write flags are ignored; the wrapper passes every transfer through.
std::shared_ptr<TStream> OpenStream(std::shared_ptr<TStream> stream, int, int) {
  if (!stream) return nullptr;
  return std::make_shared<TStreamWrapper>(std::move(stream));
}

std::shared_ptr<TStream> ReadStream(const std::string& url) {
  return MakeSeekable(OpenStream(url, 1, 0));
}

std::shared_ptr<TStream> ReadStream(std::shared_ptr<TStream> stream) {
  return MakeSeekable(OpenStream(std::move(stream), 1, 0));
}

// Not buffered: whatever went into a memory copy would never reach the
// real destination.
std::shared_ptr<TStream> WriteStream(const std::string& url) {
  return OpenStream(url, 0, 1);
}

std::shared_ptr<TStream> WriteStream(std::shared_ptr<TStream> stream) {
  return OpenStream(std::move(stream), 0, 1);
}
