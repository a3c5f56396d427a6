#include "SendCycle.h"

#include <exception>
#include <string>

#include "PosApi.h"
#include "ReplyLookup.h"
#include "Utf16.h"

namespace cycle {
namespace {

using posapi::EqualsBool;
using posapi::GetJsonValue;
using posapi::IsTrue;
using posapi::JsonValueText;

std::u16string TextOf(const std::u16string& reply, std::u16string_view path) {
    return JsonValueText(GetJsonValue(reply, path));
}

// A reply that the reader rejects, or a status member that is missing or no
// truth value, fails the step reading it. Left alone, that failure would end
// the job without its completion step, leaving the indicator running and no
// way to close the window; so it counts as a failed step instead: the cycle
// fails, its message becomes the status text, and the cycle goes on.
void ReportFailure(CompletionRecord& completion, const std::exception& failure) {
    completion.isError = true;
    completion.Cycle->Self->SetStatusText(posapi::Utf8ToUtf16(failure.what()));
}

// Step 3: the health of the library, its database and its network.
void ShowHealth(CompletionRecord& completion) {
    WindowView& window = *completion.Cycle->Self;
    const std::u16string& reply = completion.Cycle->ResStr;
    if (EqualsBool(GetJsonValue(reply, u"network.\"success\""), false)) {
        window.SetStatusText(kNoInternetText);
        window.TurnStatusRed();
        completion.isError = true;
    }
    window.SetValueLabel(ValueLabel::cxLabel5,
                         IsTrue(GetJsonValue(reply, u"success")) ? kNormalText : kNotNormalText);
    if (EqualsBool(GetJsonValue(reply, u"database.\"success\""), true))
        window.SetValueLabel(ValueLabel::cxLabel6, kNormalText);
    else
        window.SetValueLabel(ValueLabel::cxLabel6, TextOf(reply, u"database.\"message\""));
    if (EqualsBool(GetJsonValue(reply, u"network.\"success\""), true))
        window.SetValueLabel(ValueLabel::cxLabel7, kNormalText);
    else
        window.SetValueLabel(ValueLabel::cxLabel7, TextOf(reply, u"network.\"message\""));
}

// Step 4's labels, in the order the window fills them.
void ShowInformation(const CycleRecord& cycle) {
    WindowView& window = *cycle.Self;
    const std::u16string& reply = cycle.InfoStr;
    window.SetValueLabel(ValueLabel::cxLabel1, TextOf(reply, u"registerNo"));
    window.SetValueLabel(ValueLabel::cxLabel2, TextOf(reply, u"branchNo"));
    window.SetValueLabel(ValueLabel::cxLabel3, TextOf(reply, u"posId"));
    window.SetValueLabel(ValueLabel::cxLabel4, TextOf(reply, u"extraInfo.\"countBill\""));
    window.SetValueLabel(ValueLabel::cxLabel9, TextOf(reply, u"extraInfo.\"countLottery\""));
    window.SetValueLabel(ValueLabel::cxLabel8, TextOf(reply, u"dbDirPath"));
}

// Whether the upload reply says the receipts were sent. Throws when the reader
// rejects the reply.
bool UploadAccepted(const std::u16string& reply) {
    return EqualsBool(GetJsonValue(reply, u"success"), true);
}

// The cycle's outcome as the completion step will find it: nothing failed on
// the way and the upload reply says the receipts were sent; else, where that
// reply refused them, its errorCode.
CycleOutcome OutcomeOf(const CompletionRecord& completion) {
    if (completion.isError) return {};
    try {
        const std::u16string& reply = completion.Cycle->ResStr;
        if (UploadAccepted(reply)) return {true, std::nullopt};
        return {false, TextOf(reply, u"errorCode")};
    } catch (const std::exception&) {
        return {};  // the step reports the reply as a failure
    }
}

// Completion step 2: the upload reply decides between success and failure.
void ReportUpload(CompletionRecord& completion) {
    WindowView& window = *completion.Cycle->Self;
    const std::u16string& reply = completion.Cycle->ResStr;
    if (UploadAccepted(reply)) {
        window.SetStatusText(kSentText);
        return;
    }
    completion.isError = true;
    window.TurnStatusRed();
    window.SetStatusText(TextOf(reply, u"errorCode") + u"-" + TextOf(reply, u"message"));
}

}  // namespace

void SendCycle(const std::shared_ptr<CycleRecord>& record) {
    try {
        auto completion = std::make_shared<CompletionRecord>();
        completion->Cycle = record;
        WindowView& window = *record->Self;

        if (!posapi::CallCheckApi(record->ResStr)) {
            completion->isError = true;
            window.SetStatusText(record->ResStr);
        }
        if (!completion->isError) {
            try {
                ShowHealth(*completion);
            } catch (const std::exception& failure) {
                ReportFailure(*completion, failure);
            }
        }

        // The information call's own failure is not reported.
        if (posapi::CallGetInformation(record->InfoStr)) {
            try {
                ShowInformation(*record);
            } catch (const std::exception& failure) {
                ReportFailure(*completion, failure);
            }
        }

        // The upload is made whatever the check found.
        if (!posapi::CallSendData(record->ResStr)) {
            window.SetStatusText(record->ResStr);
            completion->isError = true;
            window.ShowCloseButton();
        }

        window.RecordOutcome(OutcomeOf(*completion));
        // False when the window is gone: then nobody is left to report to.
        window.RunOnUiThread([completion] { CompleteCycle(completion); });
    } catch (...) {
        // Only running out of memory gets here; the job has nobody to tell.
    }
}

void CompleteCycle(const std::shared_ptr<CompletionRecord>& completion) {
    WindowView& window = *completion->Cycle->Self;
    window.StopIndicator();
    if (!completion->isError) {
        try {
            ReportUpload(*completion);
        } catch (const std::exception& failure) {
            ReportFailure(*completion, failure);
        }
    }
    if (completion->isError) {
        window.ShowCloseButton();
        return;
    }
    window.MarkTaskCancelled();
    window.CloseWindow();
}

}  // namespace cycle
