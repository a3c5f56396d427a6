// Calls the library once: exit code 0 when the program started and the
// library answered.
#include <string>

#include "PosApi.h"

int main() {
    std::u16string reply;
    return posapi::CallCheckApi(reply) && !reply.empty() ? 0 : 1;
}
