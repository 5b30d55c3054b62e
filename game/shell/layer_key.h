/*
 * Hashes values into a 64-bit key: add folds in each value's bytes, and value() reads the running
 * result.
 */
#pragma once
// Folds everything a kept picture depends on into one layer key (FNV-1a).

#include <cstddef>
#include <cstdint>
#include <string_view>

class layer_key {
 public:
  template <class T>
  void add(const T& value) {
    add_bytes(reinterpret_cast<const unsigned char*>(&value), sizeof value);
  }
  void add(std::string_view text) {
    // The length goes in first, so adding "ab" then "c" gives a different key from adding "a" then
    // "bc".
    add(text.size());
    add_bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  }
  uint64_t value() const { return hash_; }

 private:
  void add_bytes(const unsigned char* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001b3ull;
  }
  uint64_t hash_ = 0xcbf29ce484222325ull;
};
