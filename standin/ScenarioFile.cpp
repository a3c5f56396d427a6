// A scenario file, for example:
//
//   {
//     "checkApi":       {"reply": {"success": true, "network": {"success": false}}},
//     "getInformation": {"reply": "not JSON at all", "delayMs": 200},
//     "sendData":       {"fault": "throw", "message": "Сервер хариу өгсөнгүй."}
//   }
//
// Per function: "reply" (a JSON string gives its contents as the reply text;
// any other JSON value is returned as written), or "fault", and an optional
// "delayMs" waited before either. The faults:
//   "throw"           throws std::runtime_error with "message" as its text
//   "throw-unknown"   throws something that is no std::exception
//   "crash"           reads address 0
//   "null"            returns a null pointer
//   "abort"           calls abort()
//   "hang"            never returns
//   "sigpipe"         writes to a pipe whose reader is gone, as a library that
//                     talks to a dropped connection does: on POSIX systems
//                     SIGPIPE is raised on the calling thread; on Windows,
//                     which has no such signal, the write just fails. A caller
//                     that survives gets the reply.
//   "unterminated"    returns the reply without its terminating NUL, its last
//                     code unit right before a page that cannot be read
//   "raw-surrogates"  returns the reply with every \u escape of a surrogate
//                     (D800-DFFF) written as that raw code unit, as a library
//                     that builds its texts from UTF-16 carelessly may
// The last three answer with "reply" when given, otherwise with the
// function's reply in the scenario `instant` ("sigpipe", "unterminated") or
// in the scenario `raw-surrogates`.
// A function the file does not name behaves as in the scenario `instant`.
// On Windows also "fault": "raise" with "code" (an exception code such as
// "0xE0000001", raised and left to escape), and "handled-fault" (the library
// faults, handles it itself, then replies: with "reply", or as in `instant`).
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Platform.h"
#include "Scenario.h"
#include "Utf16.h"

namespace standin {
namespace {

// Deep enough for any reply a test writes; bounds the recursion.
constexpr int kMaxDepth = 32;

struct FaultKind {
    const char* name;
    Outcome outcome;
};

constexpr FaultKind kFaultKinds[] = {
    {"throw", Outcome::Throw},
    {"throw-unknown", Outcome::ThrowUnknown},
    {"crash", Outcome::Crash},
    {"null", Outcome::Null},
    {"abort", Outcome::Abort},
    {"hang", Outcome::Hang},
    {"sigpipe", Outcome::SigPipe},
    {"unterminated", Outcome::Unterminated},
    {"raw-surrogates", Outcome::RawSurrogates},
    {"raise", Outcome::Raise},
    {"handled-fault", Outcome::HandledFault},
};

class Reader {
public:
    Reader(std::string_view text, std::string path) : text_(text), path_(std::move(path)) {}

    Scenario ReadScenario() {
        Scenario scenario = BuiltInScenario("instant");
        ReadObject([&](const std::string& name) {
            if (name == "checkApi")
                scenario.checkApi = ReadBehaviour(&Scenario::checkApi);
            else if (name == "getInformation")
                scenario.getInformation = ReadBehaviour(&Scenario::getInformation);
            else if (name == "sendData")
                scenario.sendData = ReadBehaviour(&Scenario::sendData);
            else
                Fail("a function name", "'" + name + "'");
        });
        SkipBlanks();
        if (pos_ != text_.size()) Fail("the end of the file", Found());
        return scenario;
    }

private:
    Behaviour ReadBehaviour(Behaviour Scenario::*which) {
        Behaviour behaviour;
        std::string fault;
        std::string code;
        bool hasReply = false;
        ReadObject([&](const std::string& name) {
            if (name == "reply") {
                SkipBlanks();
                behaviour.text = Peek() == '"' ? ReadString() : std::string(SkipValue(0));
                hasReply = true;
            } else if (name == "fault") {
                fault = ReadString();
            } else if (name == "message") {
                behaviour.text = ReadString();
            } else if (name == "delayMs") {
                behaviour.delayMs = ReadDelay();
            } else if (name == "code") {
                code = ReadCode();
            } else {
                Fail("reply, fault, message, code or delayMs", "'" + name + "'");
            }
        });
        if (!code.empty() && fault != "raise")
            Fail("a code only with the fault raise", "'" + code + "'");
        if (fault.empty()) return behaviour;
        behaviour.outcome = FaultOutcome(fault);
        if (behaviour.outcome == Outcome::Raise) {
            if (hasReply) Fail("either a reply or the fault '" + fault + "'", "both");
            if (code.empty()) Fail("a code with the fault raise", "none");
            behaviour.text = code;
        } else if (!AnswersWithText(behaviour.outcome)) {
            if (hasReply) Fail("either a reply or the fault '" + fault + "'", "both");
        } else if (!hasReply) {
            const char* usual =
                behaviour.outcome == Outcome::RawSurrogates ? "raw-surrogates" : "instant";
            behaviour.text = (BuiltInScenario(usual).*which).text;
        }
        return behaviour;
    }

    Outcome FaultOutcome(const std::string& fault) const {
        std::string names;
        for (const FaultKind& kind : kFaultKinds) {
            if (fault == kind.name) return kind.outcome;
            names += names.empty() ? "" : ", ";
            names += kind.name;
        }
        Fail("a fault (" + names + ")", "'" + fault + "'");
    }

    // An exception code: "0x" and one to eight hexadecimal digits.
    std::string ReadCode() {
        std::string code = ReadString();
        if (code.size() < 3 || code.size() > 10 || code.compare(0, 2, "0x") != 0 ||
            code.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos)
            Fail("an exception code such as 0xE0000001", "'" + code + "'");
        return code;
    }

    template <class OnMember>
    void ReadObject(OnMember onMember) {
        Expect('{');
        SkipBlanks();
        if (Peek() == '}') {
            ++pos_;
            return;
        }
        for (;;) {
            SkipBlanks();
            const std::string name = ReadString();
            Expect(':');
            onMember(name);
            SkipBlanks();
            if (Peek() == '}') {
                ++pos_;
                return;
            }
            Expect(',');
        }
    }

    int ReadDelay() {
        SkipBlanks();
        const std::size_t start = pos_;
        long value = 0;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9' && value < 600000)
            value = value * 10 + (text_[pos_++] - '0');
        if (pos_ == start || value >= 600000) Fail("a delay of 0 to 599999 ms", Found());
        return static_cast<int>(value);
    }

    // Skips one JSON value and returns it as written.
    std::string_view SkipValue(int depth) {
        if (depth > kMaxDepth) Fail("at most " + std::to_string(kMaxDepth) + " levels", "more");
        SkipBlanks();
        const std::size_t start = pos_;
        const char c = Peek();
        if (c == '"') {
            ReadString();
        } else if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++pos_;
            SkipBlanks();
            if (Peek() == close) {
                ++pos_;
            } else {
                for (;;) {
                    if (c == '{') {
                        SkipBlanks();
                        ReadString();
                        Expect(':');
                    }
                    SkipValue(depth + 1);
                    SkipBlanks();
                    if (Peek() == close) {
                        ++pos_;
                        break;
                    }
                    Expect(',');
                }
            }
        } else {
            // A number or a literal; the reader of the reply judges it.
            while (pos_ < text_.size() &&
                   std::string_view("+-.eE0123456789truefalsn").find(text_[pos_]) !=
                       std::string_view::npos)
                ++pos_;
            if (pos_ == start) Fail("a value", Found());
        }
        return text_.substr(start, pos_ - start);
    }

    std::string ReadString() {
        Expect('"');
        std::string out;
        for (;;) {
            if (pos_ >= text_.size()) Fail("'\"'", "the end of the file");
            const char c = text_[pos_++];
            if (c == '"') return out;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (pos_ >= text_.size()) Fail("an escape", "the end of the file");
            const char e = text_[pos_++];
            switch (e) {
                case 'n':
                    out.push_back('\n');
                    break;
                case 'r':
                    out.push_back('\r');
                    break;
                case 't':
                    out.push_back('\t');
                    break;
                case 'b':
                    out.push_back('\b');
                    break;
                case 'f':
                    out.push_back('\f');
                    break;
                case 'u': {
                    // A run of escapes may hold surrogate pairs.
                    std::u16string units(1, ReadHex4());
                    while (text_.substr(pos_, 2) == "\\u") {
                        pos_ += 2;
                        units.push_back(ReadHex4());
                    }
                    out += posapi::Utf16ToUtf8(units);
                    break;
                }
                default:
                    out.push_back(e);
            }
        }
    }

    char16_t ReadHex4() {
        char16_t value = 0;
        for (int i = 0; i < 4; ++i, ++pos_) {
            const char c = Peek();
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) Fail("four hexadecimal digits after \\u", Found());
            value = static_cast<char16_t>(value * 16 + digit);
        }
        return value;
    }

    void SkipBlanks() {
        while (pos_ < text_.size() &&
               std::string_view(" \t\r\n").find(text_[pos_]) != std::string_view::npos)
            ++pos_;
    }

    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    void Expect(char c) {
        SkipBlanks();
        if (Peek() != c) Fail(std::string("'") + c + "'", Found());
        ++pos_;
    }

    std::string Found() const {
        if (pos_ >= text_.size()) return "the end of the file";
        std::string found = "'";
        found += text_[pos_];
        found += '\'';
        return found;
    }

    [[noreturn]] void Fail(const std::string& expected, const std::string& found) const {
        throw std::runtime_error("PosAPI stand-in scenario file '" + path_ + "': expected " +
                                 expected + " at offset " + std::to_string(pos_) + ", got " +
                                 found);
    }

    std::string_view text_;
    std::string path_;
    std::size_t pos_ = 0;
};

}  // namespace

Scenario ReadScenarioFile(const std::string& path) {
    std::ifstream file(PathFromUtf8(path), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    if (!file && !file.eof())
        throw std::runtime_error("Cannot read the PosAPI stand-in scenario file '" + path + "'");
    return Reader(text, path).ReadScenario();
}

}  // namespace standin
