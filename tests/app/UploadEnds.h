#pragma once

#include <ostream>

// How an upload that a close request interrupts ends, and the exit status the
// program then gives, whichever system runs it: the close changes only what
// the user saw, never what happened to the receipts.
struct UploadEnd {
    const char* name;
    bool accepted;
    int status;

    friend void PrintTo(const UploadEnd& end, std::ostream* out) { *out << end.name; }
};

inline constexpr UploadEnd kUploadEnds[] = {{"Accepted", true, 0}, {"Refused", false, 1}};
