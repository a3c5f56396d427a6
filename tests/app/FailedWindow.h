#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <QString>
#include <memory>
#include <string>

#include "Main.h"
#include "WindowTestSupport.h"

inline QString FromUtf16(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// The window after a failed cycle (the stand-in refuses the upload): shown,
// its close button up.
class FailedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("POSAPI_STANDIN", "upload-refused");
        form = std::make_unique<TForm1>();
        form->show();
        ASSERT_TRUE(ProcessEventsUntil([&] { return form->btnClose->isVisible(); }));
    }
    void TearDown() override {
        form.reset();
        WaitForJobs();
        qunsetenv("POSAPI_STANDIN");
    }
    std::unique_ptr<TForm1> form;
};
