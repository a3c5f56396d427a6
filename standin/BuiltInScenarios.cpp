// The scenarios the stand-in knows by name. Replies look like a real
// terminal's; texts that the library itself would write are in Mongolian.
#include <stdexcept>

#include "Scenario.h"

namespace standin {
namespace {

// Every part reports success with an empty message; the two check replies below each change only
// the parts named in their names.
const char kCheckHealthy[] =
    R"({"success":true,"version":"3.2.14","config":{"success":true,"message":""},)"
    R"("database":{"success":true,"message":""},"network":{"success":true,"message":""}})";

// The top-level success stays true while network's is false, so a caller that reads only the top
// level sees no fault here.
const char kCheckNoInternet[] =
    R"({"success":true,"version":"3.2.14","config":{"success":true,"message":""},)"
    R"("database":{"success":true,"message":""},)"
    R"("network":{"success":false,"message":"Татварын серверт холбогдож чадсангүй."}})";

// Unlike the no-internet reply, the top-level success turns false along with database's.
const char kCheckDatabaseProblem[] =
    R"({"success":false,"version":"3.2.14","config":{"success":true,"message":""},)"
    R"("database":{"success":false,"message":"Мэдээллийн сангийн файл нээгдсэнгүй."},)"
    R"("network":{"success":true,"message":""}})";

// posId and the counts are JSON numbers and the rest are strings; the doubled backslashes in
// dbDirPath are JSON escapes inside a raw literal, so the parsed path has single ones.
const char kInformation[] =
    R"({"registerNo":"5012345","operatorName":"Номин Трейд ХХК","branchNo":"001",)"
    R"("posId":100004217,"posNo":"POS-02","districtCode":"2501",)"
    R"("dbDirPath":"C:\\Users\\Kassa\\AppData\\Roaming\\PosAPI\\db",)"
    R"("extraInfo":{"countBill":37,"countLottery":4963,"lastSentDate":"2026-12-11 18:42:07"}})";

// errorCode is an empty string here but the number 104 in kUploadRefused, so a reader of it meets
// both kinds.
const char kUploadSent[] = R"({"success":true,"errorCode":"","message":"","count":37})";

const char kUploadRefused[] =
    R"({"success":false,"errorCode":104,"message":"Посын бүртгэл идэвхгүй байна."})";

// Lone surrogates, written as escapes here; the outcome RawSurrogates sends
// them as raw code units, which no UTF-8 text can hold.
const char kCheckRawSurrogates[] =
    R"({"success":true,"version":"3.2.14\udfff","config":{"success":true,"message":""},)"
    R"("database":{"success":true,"message":"\ud800"},"network":{"success":true,"message":""}})";

// The surrogates sit both in the middle of a value and at its end, and the reply leaves out
// several members kInformation has.
const char kInformationRawSurrogates[] =
    R"({"registerNo":"50\udc0012345","branchNo":"001","posId":100004217,)"
    R"("dbDirPath":"C:\\PosAPI\\db\ud83d","extraInfo":{"countBill":37,"countLottery":4963}})";

// errorCode holds nothing but a lone surrogate.
const char kUploadRawSurrogates[] =
    R"({"success":false,"errorCode":"\ud800","message":"Баримт \udc00 илгээгдсэнгүй \udbff"})";

// The delay defaults to 0; only the healthy and slow-upload scenarios pass one.
Behaviour Reply(const char* text, int delayMs = 0) {
    return {Outcome::Reply, text, delayMs};
}

// A thrown behaviour never waits first.
Behaviour Throw(const char* message) {
    return {Outcome::Throw, message, 0};
}

// The healthy terminal; its upload takes a while, as a real one does.
Scenario Healthy() {
    // Only sendData waits here, 1500 ms; the other two answer at once.
    return {Reply(kCheckHealthy), Reply(kInformation), Reply(kUploadSent, 1500)};
}

// The same replies with no waiting: the base that every other built-in name, and every scenario
// file, changes.
Scenario Instant() {
    return {Reply(kCheckHealthy), Reply(kInformation), Reply(kUploadSent)};
}

}  // namespace

// Names are matched exactly; each name other than healthy and raw-surrogates replaces the
// behaviour of just one function, e.g. "no-internet" keeps instant's getInformation and sendData
// and swaps only checkApi.
Scenario BuiltInScenario(const std::string& name) {
    // Built before the name checks so that each branch below changes only what it names and the
    // rest stays as in instant.
    Scenario scenario = Instant();
    if (name == "healthy") return Healthy();
    if (name == "instant") return scenario;
    if (name == "upload-refused") {
        scenario.sendData = Reply(kUploadRefused);
    } else if (name == "check-fails") {
        scenario.checkApi = Throw("PosAPI-ийн тохиргооны файл олдсонгүй.");
    } else if (name == "info-fails") {
        scenario.getInformation = Throw("Татвар төлөгчийн мэдээллийг уншиж чадсангүй.");
    } else if (name == "upload-fails") {
        scenario.sendData = Throw("Баримт илгээх үед алдаа гарлаа: холболтын хугацаа дууслаа.");
    } else if (name == "no-internet") {
        scenario.checkApi = Reply(kCheckNoInternet);
    } else if (name == "database-problem") {
        scenario.checkApi = Reply(kCheckDatabaseProblem);
    } else if (name == "crash") {
        // The outcomes that never answer with text carry an empty one.
        scenario.sendData = {Outcome::Crash, "", 0};
    } else if (name == "null-reply") {
        scenario.checkApi = {Outcome::Null, "", 0};
    } else if (name == "not-json") {
        scenario.checkApi = Reply("Service temporarily unavailable");
    } else if (name == "slow-upload") {
        scenario.sendData = Reply(kUploadSent, 8000);
    } else if (name == "abort") {
        scenario.sendData = {Outcome::Abort, "", 0};
    } else if (name == "hang") {
        scenario.sendData = {Outcome::Hang, "", 0};
    } else if (name == "sigpipe") {
        // The reply is kept because a caller that survives the broken-pipe write still gets it.
        scenario.sendData = {Outcome::SigPipe, kUploadSent, 0};
    } else if (name == "unterminated") {
        scenario.sendData = {Outcome::Unterminated, kUploadSent, 0};
    } else if (name == "raw-surrogates") {
        // All three functions change here, each with a text whose surrogate escapes are sent raw.
        scenario = {{Outcome::RawSurrogates, kCheckRawSurrogates, 0},
                    {Outcome::RawSurrogates, kInformationRawSurrogates, 0},
                    {Outcome::RawSurrogates, kUploadRawSurrogates, 0}};
    } else {
        // The message carries the name so that a mistyped POSAPI_STANDIN shows in it.
        throw std::runtime_error("Unknown PosAPI stand-in scenario '" + name + "'");
    }
    return scenario;
}

// A null or empty setting gives healthy, with its slow upload, not instant; for example "tests/s"
// and "s.json" are files, while ".json" alone is only five characters, is taken as a built-in name
// and throws as unknown.
Scenario LoadScenario(const char* setting) {
    const std::string name = setting ? setting : "";
    if (name.empty()) return Healthy();
    const bool isFile = name.find_first_of("/\\") != std::string::npos ||
                        (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0);
    return isFile ? ReadScenarioFile(name) : BuiltInScenario(name);
}

}  // namespace standin
