#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "IdleWindow.h"
#include "form/DisplayText.h"
#include "form/UiThreadView.h"

namespace {

// Keeps the texts the window was given.
class TextWindow final : public IdleWindow {
public:
    void SetStatusText(const std::u16string& text) override { texts.push_back(text); }
    void SetValueLabel(cycle::ValueLabel, const std::u16string& text) override {
        texts.push_back(text);
    }

    std::vector<std::u16string> texts;
};

// However long a reply's text or a failure's message, the window gets it
// bounded, from the job's thread as from its own.
TEST(UiThreadView, TextsReachTheWindowBounded) {
    TextWindow window;
    int wakeUps = 0;
    app::UiThreadView view(window, [&] { ++wakeUps; });
    const std::u16string huge(10'000'000, u'ж');
    const std::u16string bounded = display::Bounded(huge);

    view.SetStatusText(huge);
    view.SetValueLabel(cycle::ValueLabel::cxLabel8, huge);
    std::thread job([&] {
        view.SetStatusText(huge);
        view.SetValueLabel(cycle::ValueLabel::cxLabel6, huge);
        view.SetStatusText(u"<b>short</b>");
    });
    job.join();
    for (int i = 0; i < wakeUps; ++i) view.DeliverNext();

    ASSERT_EQ(window.texts.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(window.texts[i], bounded) << i;
    EXPECT_EQ(window.texts[4], u"<b>short</b>");
}

}  // namespace
