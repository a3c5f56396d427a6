#include "TillSchedule.h"

#include <cstdint>

namespace till_schedule {
namespace {

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// FNV-1a over both texts, with a separator no GUID holds; then a 64-bit
// finaliser (SplitMix64's), so that names that differ in one digit, as a
// fleet's tills do, land anywhere in the hour rather than side by side.
std::uint64_t Hash(std::string_view machineGuid, std::string_view computerName) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    const auto add = [&hash](char c) {
        hash ^= static_cast<unsigned char>(Upper(c));
        hash *= 0x100000001b3u;
    };
    for (const char c : machineGuid) add(c);
    add('\\');
    for (const char c : computerName) add(c);
    hash ^= hash >> 30;
    hash *= 0xbf58476d1ce4e5b9u;
    hash ^= hash >> 27;
    hash *= 0x94d049bb133111ebu;
    hash ^= hash >> 31;
    return hash;
}

}  // namespace

Schedule ForTill(std::string_view machineGuid, std::string_view computerName) {
    const auto hash = Hash(machineGuid, computerName);
    // Two independent parts of one hash: the log-on delay does not follow
    // the hourly second.
    return {static_cast<int>(hash % 3600),
            kLogOnDelayMinimum + static_cast<int>((hash >> 32) % (kLogOnDelaySpan + 1))};
}

}  // namespace till_schedule
