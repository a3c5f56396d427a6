#pragma once

// How each built-in scenario of the stand-in library ends, as the user sees it
// in the window, whichever toolkit draws it.
namespace scenario_outcomes {

struct Outcome {
    const char* scenario;
    bool closes;             // the window closes itself: the receipts were sent (status 0)
    const char16_t* status;  // nullptr: some failure message of the library's
    bool red;
    bool informationShown;      // cxLabel1..4, 8, 9
    const char16_t* health[3];  // cxLabel5..7; nullptr: left empty
};

inline constexpr char16_t kSent[] = u"Гүйлгээг амжилттай илгээж дууслаа.";

inline constexpr Outcome kOutcomes[] = {
    {"instant", true, kSent, false, true, {u"Хэвийн", u"Хэвийн", u"Хэвийн"}},
    {"info-fails", true, kSent, false, false, {u"Хэвийн", u"Хэвийн", u"Хэвийн"}},
    {"database-problem",
     true,
     kSent,
     false,
     true,
     {u"Хэвийн бус", u"Мэдээллийн сангийн файл нээгдсэнгүй.", u"Хэвийн"}},
    {"upload-refused",
     false,
     u"104-Посын бүртгэл идэвхгүй байна.",
     true,
     true,
     {u"Хэвийн", u"Хэвийн", u"Хэвийн"}},
    {"check-fails",
     false,
     u"PosAPI-ийн тохиргооны файл олдсонгүй.",
     false,
     true,
     {nullptr, nullptr, nullptr}},
    {"upload-fails",
     false,
     u"Баримт илгээх үед алдаа гарлаа: холболтын хугацаа дууслаа.",
     false,
     true,
     {u"Хэвийн", u"Хэвийн", u"Хэвийн"}},
    {"no-internet",
     false,
     u"Интернет холболт хийгдээгүй байна.",
     true,
     true,
     {u"Хэвийн", u"Хэвийн", u"Татварын серверт холбогдож чадсангүй."}},
    {"crash", false, nullptr, false, true, {u"Хэвийн", u"Хэвийн", u"Хэвийн"}},
    {"abort",
     false,
     u"The PosAPI function sendData aborted",
     false,
     true,
     {u"Хэвийн", u"Хэвийн", u"Хэвийн"}},
    {"unterminated", false, nullptr, false, true, {u"Хэвийн", u"Хэвийн", u"Хэвийн"}},
    {"null-reply",
     false,
     u"The PosAPI function checkApi returned no reply",
     false,
     true,
     {nullptr, nullptr, nullptr}},
    {"not-json", false, nullptr, false, true, {nullptr, nullptr, nullptr}},
};

}  // namespace scenario_outcomes
