#pragma once

#include <memory>
#include <string>

#include "WindowView.h"

namespace cycle {

// The texts the cycle shows.
inline constexpr char16_t kNormalText[] = u"Хэвийн";
inline constexpr char16_t kNotNormalText[] = u"Хэвийн бус";
inline constexpr char16_t kNoInternetText[] = u"Интернет холболт хийгдээгүй байна.";
inline constexpr char16_t kSentText[] = u"Гүйлгээг амжилттай илгээж дууслаа.";

// Shared by the activation handler and the job; released by its last holder.
struct CycleRecord {
    std::shared_ptr<WindowView> Self;
    std::u16string ResStr;   // the check reply, later the upload reply (or a failure's message)
    std::u16string InfoStr;  // the information reply (or a failure's message)
};

// Created by the job, handed to the completion step.
struct CompletionRecord {
    std::shared_ptr<CycleRecord> Cycle;
    bool isError = false;
};

// The job body: check, information, upload, then records whether the
// receipts were sent and the tax authority's code (Self->RecordOutcome),
// hands CompleteCycle to the UI thread through Self->RunOnUiThread and waits
// for it. Runs on a worker thread; never throws.
void SendCycle(const std::shared_ptr<CycleRecord>& record);

// The completion step, on the UI thread: reports the outcome, then either
// closes the window (success) or shows the close button (failure).
void CompleteCycle(const std::shared_ptr<CompletionRecord>& completion);

}  // namespace cycle
