// Whether this build runs under AddressSanitizer, whose own bookkeeping changes what a
// process's memory and a valgrind run show.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define PELMORA_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELMORA_ASAN
#endif
#endif
