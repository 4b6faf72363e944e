// Whether the tests run built with AddressSanitizer.
#pragma once

// Under AddressSanitizer a run reserves terabytes of shadow memory and takes several times
// its normal memory, so there neither the address-space limit nor the peak is checked; the
// sanitizer checks what it runs instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif
