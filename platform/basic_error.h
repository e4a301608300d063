// The one exception type of the system: a failure carries the Microsoft BASIC run-time
// error number (53 file not found, 62 input past end, 25 device fault, ...), so that every
// program can trap it where its handlers expect a numbered error.
#pragma once
#include <stdexcept>
#include <string>

namespace platform {

namespace err {
constexpr int kIllegalFunctionCall = 5;
constexpr int kSubscriptOutOfRange = 9;
constexpr int kDeviceTimeout = 24;
constexpr int kDeviceFault = 25;
constexpr int kOutOfPaper = 27;
constexpr int kBadFileNumber = 52;
constexpr int kFileNotFound = 53;
constexpr int kBadFileMode = 54;
constexpr int kFileAlreadyOpen = 55;
constexpr int kFileAlreadyExists = 58;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kBadFileName = 64;
constexpr int kPermissionDenied = 70;
constexpr int kDiskNotReady = 71;
constexpr int kPathFileAccessError = 75;
constexpr int kPathNotFound = 76;
}  // namespace err

class BasicError : public std::runtime_error {
 public:
  explicit BasicError(int code, const std::string& what = {})
      : std::runtime_error(what.empty() ? "BASIC error " + std::to_string(code) : what),
        code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace platform
