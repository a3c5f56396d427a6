/*
 * Turns a library path into the guard's name: the bare prefix for an empty path, otherwise the
 * prefix, a hyphen and the path's FNV-1a hash as 16 lowercase hex digits.
 */
#include "form/RunGuard.h"

#include <cstdint>
#include <cstdio>

namespace run_guard {
namespace {

constexpr char kPrefix[] = "tolvex-send-data";

// FNV-1a: a short, stable name for any path.
std::uint64_t Fingerprint(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::string NameFor(std::string_view libraryPath) {
    if (libraryPath.empty()) return kPrefix;
    // Prefix, hyphen and digits take 33 characters, well within 64.
    char name[64];
    std::snprintf(name, sizeof name, "%s-%016llx", kPrefix,
                  static_cast<unsigned long long>(Fingerprint(libraryPath)));
    return name;
}

}  // namespace run_guard
