#include "SingleInstance.h"

namespace nachtwerk {

SingleInstance::SingleInstance()
    // "Local\": one name per user session.
    : mutex_(CreateMutexW(nullptr, FALSE, L"Local\\Nachtwerk.Nachtwerk")),
      first_(mutex_ == nullptr || GetLastError() != ERROR_ALREADY_EXISTS) {}

SingleInstance::~SingleInstance() {
    if (mutex_ != nullptr) CloseHandle(mutex_);
}

}  // namespace nachtwerk
