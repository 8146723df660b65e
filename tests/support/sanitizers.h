#pragma once
// Whether this build runs under AddressSanitizer, which makes copying and allocating
// several times slower: bounds on how long the program keeps the event loop waiting
// are widened by `sanitizerSlowdown` in such a build, and kept as they are otherwise.

namespace test_support {
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool underSanitizers = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool underSanitizers = true;
#else
inline constexpr bool underSanitizers = false;
#endif
#else
inline constexpr bool underSanitizers = false;
#endif
inline constexpr int sanitizerSlowdown = underSanitizers ? 4 : 1;
} // namespace test_support
