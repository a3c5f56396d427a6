#include "FaultGuard.h"

namespace posapi {

GuardedReply CallGuarded(LibraryFunction function) {
    GuardedReply reply{function(), 0};
    if (reply.text)
        while (reply.text[reply.length]) ++reply.length;
    return reply;
}

}  // namespace posapi
