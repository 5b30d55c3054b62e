#pragma once

#include <string>
#include <vector>

namespace art {

// Packs PNG files into one Windows icon (.ico), each image stored as the PNG
// it is, which Windows reads since Vista. False, with the reason in `error`,
// when a file is not a PNG, is larger than 256 pixels, or cannot be read or
// written.
bool WriteIco(const std::string& path, const std::vector<std::string>& pngs, std::string& error);

}  // namespace art
