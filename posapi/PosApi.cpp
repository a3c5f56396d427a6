#include "PosApi.h"

#include <exception>
#include <string>

#include "Failure.h"
#include "FaultGuard.h"
#include "GuardMessages.h"
#include "Utf16.h"

namespace posapi {
namespace {

// Stores a failure's message; when even that fails (no memory left), the
// message is left empty rather than let anything escape.
template <class MakeMessage>
void StoreMessage(std::u16string& out, MakeMessage makeMessage) noexcept {
    try {
        out = Utf8ToUtf16(makeMessage());
    } catch (...) {
        out.clear();
    }
}

bool CallLibrary(LibraryFunction function, const char* name, std::u16string& out) noexcept {
    try {
        const GuardedReply reply = CallGuarded(function, name);
        // A null pointer is no reply at all, not an empty one.
        if (!reply.text) throw Failure(guard_messages::NoReply(name));
        // The library keeps its buffer; we copy it at once and never free it.
        out.assign(reply.text, reply.length);
        return true;
    } catch (const std::exception& e) {
        StoreMessage(out, [&] { return std::string(e.what()); });
    } catch (...) {
        StoreMessage(out, [&] {
            return std::string("The PosAPI function ") + name +
                   " failed with an exception of unknown type";
        });
    }
    return false;
}

}  // namespace

bool CallCheckApi(std::u16string& out) {
    return CallLibrary(&checkApi, "checkApi", out);
}

bool CallGetInformation(std::u16string& out) {
    return CallLibrary(&getInformation, "getInformation", out);
}

bool CallSendData(std::u16string& out) {
    return CallLibrary(&sendData, "sendData", out);
}

}  // namespace posapi
