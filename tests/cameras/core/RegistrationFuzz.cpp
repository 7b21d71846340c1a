// Fuzz target of the registration parser and the reply checks: any bytes, as the receiver buffers them.
#include "cameras/core/Registration.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The receiver's buffer: at most 60 bytes received, the rest zero.
    char line[g_nRegistrationBufferSize] = {};
    std::memcpy(line, data, size < std::size_t(g_nRegistrationLineLength) ? size : g_nRegistrationLineLength);
    C_Registration registration;
    const int result = ParseRegistration(line, registration);
    if (result > 0 || result < -5 || registration.m_strCard.size() > 8 || registration.m_nCard > 0xFFFFFFFFu)
        __builtin_trap();

    // A reply as exactly the bytes given, zero-terminated.
    std::vector<char> reply(data, data + size);
    reply.push_back('\0');
    const int ok = CheckReplyOK(reply.data());
    unsigned char code = 0;
    const int parsed = ParseReplyCode(reply.data(), code);
    if (ok > 0 || ok < -4 || parsed > 0 || parsed < -3 || code > 9)
        __builtin_trap();
    return 0;
}
