#include "PosApi.h"

namespace posapi {

bool CallCheckApi(std::u16string& out) {
    return out = u"not implemented", false;
}
bool CallGetInformation(std::u16string& out) {
    return out = u"not implemented", false;
}
bool CallSendData(std::u16string& out) {
    return out = u"not implemented", false;
}

}  // namespace posapi
