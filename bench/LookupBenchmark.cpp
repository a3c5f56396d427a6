// GetJsonValue against a yardstick: RapidJSON parsing the same UTF-16 reply
// into its DOM and looking up the same member. On a typical check reply, on a
// 1 MB information reply whose looked-up member comes last, and on a reply
// nested a million levels deep.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <string>

#include "ReplyLookup.h"

namespace {

using Document = rapidjson::GenericDocument<rapidjson::UTF16<char16_t>>;

const std::u16string kCheckReply =
    uR"({"success":true,"version":"3.2.11","database":{"success":true,"message":"",)"
    uR"("path":"C:\\PosAPI\\db\\posapi.db"},"network":{"success":true,"message":"",)"
    uR"("url":"https://api.example.mn/rest/receipt","latency":0.125},)"
    uR"("lastSentDate":"2023-04-26T10:20:30","countBill":42,"countLottery":1000})";

// About 1 MB of UTF-16: many stored receipts, then the member looked up.
std::u16string LargeInformationReply() {
    std::u16string reply = uR"({"registerNo":"1234567","branchNo":"001","posId":7,"bills":[)";
    for (int i = 0; reply.size() * sizeof(char16_t) < 1'000'000; ++i) {
        if (i > 0) reply += u',';
        const std::string n = std::to_string(i);
        const std::u16string id(n.begin(), n.end());
        reply += uR"({"billId":"0000381927364)" + id +
                 uR"(","date":"2023-04-26 10:20:30","amount":12500.50,"vat":1136.41,)"
                 uR"("cityTax":0,"customerNo":"","paid":true,"items":[{"name":"Талх",)"
                 uR"("code":"4600000)" +
                 id + uR"(","qty":2,"price":2500.25,"note":"\u0410\"x\""}]})";
    }
    reply += uR"(],"dbDirPath":"C:\\PosAPI\\db","extraInfo":{"countBill":42,"countLottery":1000}})";
    return reply;
}

const std::u16string& LargeReply() {
    static const std::u16string reply = LargeInformationReply();
    return reply;
}

void Ours_CheckReply(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(posapi::GetJsonValue(kCheckReply, u"network.\"success\""));
    state.SetBytesProcessed(state.iterations() * kCheckReply.size() * sizeof(char16_t));
}

void RapidJson_CheckReply(benchmark::State& state) {
    for (auto _ : state) {
        Document document;
        document.Parse(kCheckReply.c_str());
        const auto network = document.FindMember(u"network");
        benchmark::DoNotOptimize(network->value.FindMember(u"success")->value.GetBool());
    }
    state.SetBytesProcessed(state.iterations() * kCheckReply.size() * sizeof(char16_t));
}

void Ours_LargeReply(benchmark::State& state) {
    const std::u16string& reply = LargeReply();
    for (auto _ : state)
        benchmark::DoNotOptimize(posapi::GetJsonValue(reply, u"extraInfo.\"countBill\""));
    state.SetBytesProcessed(state.iterations() * reply.size() * sizeof(char16_t));
}

void RapidJson_LargeReply(benchmark::State& state) {
    const std::u16string& reply = LargeReply();
    for (auto _ : state) {
        Document document;
        document.Parse(reply.c_str());
        const auto extraInfo = document.FindMember(u"extraInfo");
        benchmark::DoNotOptimize(extraInfo->value.FindMember(u"countBill")->value.GetInt());
    }
    state.SetBytesProcessed(state.iterations() * reply.size() * sizeof(char16_t));
}

// The same large reply as the library may write it, with CR LF between members:
// our lookup then also removes the line breaks first.
void Ours_LargeReplyWithLineBreaks(benchmark::State& state) {
    static const std::u16string reply = [] {
        std::u16string text;
        for (char16_t c : LargeReply()) {
            text += c;
            if (c == u',') text += u"\r\n";
        }
        return text;
    }();
    for (auto _ : state)
        benchmark::DoNotOptimize(posapi::GetJsonValue(reply, u"extraInfo.\"countBill\""));
    state.SetBytesProcessed(state.iterations() * reply.size() * sizeof(char16_t));
}

// A reply nested a million levels deep: the reader keeps its own stack, a bit
// a level. RapidJSON's iterative parser is the yardstick that also survives
// such depth (its default parser recurses).
const std::u16string& DeepReply() {
    static const std::u16string reply = [] {
        constexpr std::size_t kDepth = 1'000'000;
        std::u16string text = u"{\"a\":1,\"b\":";
        text.append(kDepth, u'[').append(kDepth, u']') += u'}';
        return text;
    }();
    return reply;
}

void Ours_DeepReply(benchmark::State& state) {
    const std::u16string& reply = DeepReply();
    for (auto _ : state) benchmark::DoNotOptimize(posapi::GetJsonValue(reply, u"a"));
    state.SetBytesProcessed(state.iterations() * reply.size() * sizeof(char16_t));
}

void RapidJson_DeepReply(benchmark::State& state) {
    const std::u16string& reply = DeepReply();
    for (auto _ : state) {
        Document document;
        document.Parse<rapidjson::kParseIterativeFlag>(reply.c_str());
        benchmark::DoNotOptimize(document.FindMember(u"a")->value.GetInt());
    }
    state.SetBytesProcessed(state.iterations() * reply.size() * sizeof(char16_t));
}

}  // namespace

BENCHMARK(Ours_CheckReply);
BENCHMARK(RapidJson_CheckReply);
BENCHMARK(Ours_LargeReply)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidJson_LargeReply)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_LargeReplyWithLineBreaks)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_DeepReply)->Unit(benchmark::kMillisecond);
BENCHMARK(RapidJson_DeepReply)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
