extern "C" {
const char16_t* checkApi() {
    return u"{}";
}
const char16_t* getInformation() {
    return u"{}";
}
const char16_t* sendData() {
    return u"{}";
}
}
