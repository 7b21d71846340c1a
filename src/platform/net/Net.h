// Start-up and clean-up of the component and socket layers, called in the program's order.
#pragma once

namespace platform::net {

// Component layer. Counted: each successful call needs a CoUninitialize.
bool CoInitialize();
void CoUninitialize();
bool IsComInitialized();

// Socket layer (version major.minor, 1.1 or later). Counted: each successful call needs a WSACleanup.
bool WSAStartup(int major, int minor);
void WSACleanup();
bool IsSocketsStarted();

// Test seam: makes every following WSAStartup fail while set; returns the setting it replaces.
bool SetStartupFailureForTesting(bool fail);

} // namespace platform::net
