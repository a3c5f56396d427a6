#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "TaskDefinition.h"

namespace {

using task_definition::Fill;

// The task file as it ships in the zips and the installers.
std::string ShippedTaskFile() {
    std::ifstream file(TOLVEX_TASK_FILE, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(task_definition, shipped_file_gets_the_account_and_folder_everywhere_it_names_them) {
    const auto file = ShippedTaskFile();
    const auto task = Fill(file, "SHOP-7\\kassa", "D:\\Shop\\POS\\");
    EXPECT_EQ(Count(task, "<UserId>SHOP-7\\kassa</UserId>"),
              Count(file, "<UserId>CASHIER-ACCOUNT</UserId>"));
    EXPECT_EQ(Count(task, "<UserId>CASHIER-ACCOUNT</UserId>"), 0u);
    EXPECT_EQ(Count(task, "<Command>D:\\Shop\\POS\\tolvex-send-data.exe</Command>"), 1u);
    EXPECT_EQ(Count(task, "<WorkingDirectory>D:\\Shop\\POS</WorkingDirectory>"), 1u);
    EXPECT_EQ(Count(task, "C:\\PosAPI\\tolvex-send-data.exe</Command>"), 0u);
    // The rest stays as the file has it.
    EXPECT_NE(task.find("<LogonType>InteractiveToken</LogonType>"), std::string::npos);
    EXPECT_NE(task.find("<MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>"),
              std::string::npos);
}

TEST(task_definition, declaration_is_left_out_and_the_task_element_kept_whole) {
    for (const std::string declaration : {"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n",
                                          "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n", ""}) {
        const std::string body =
            "<Task><Triggers><TimeTrigger><StartBoundary>2025-01-01T00:00:00</StartBoundary>"
            "</TimeTrigger><LogonTrigger><Delay>PT2M</Delay></LogonTrigger></Triggers>"
            "<Principals><Principal><UserId>@</UserId></Principal>"
            "</Principals><Actions><Exec><Command>C:\\PosAPI\\tolvex-send-data.exe</Command>"
            "<WorkingDirectory>C:\\PosAPI</WorkingDirectory></Exec></Actions></Task>\n";
        const auto with = [&](const std::string& account) {
            auto text = body;
            text.replace(text.find('@'), 1, account);
            return text;
        };
        EXPECT_EQ(Fill(declaration + with("CASHIER-ACCOUNT"), "kassa", "C:\\PosAPI"), with("kassa"))
            << declaration;
    }
    EXPECT_EQ(Fill(ShippedTaskFile(), "kassa", "C:\\PosAPI").find("<?xml"), std::string::npos);
}

// Installed by the system with no account named: whoever of the till's users
// is logged on runs it, not the one who installed.
TEST(task_definition, without_an_account_the_users_group_runs_it_at_any_users_log_on) {
    const auto task = Fill(ShippedTaskFile(), std::nullopt, "C:\\PosAPI");
    EXPECT_EQ(Count(task, "<UserId>"), 0u);
    EXPECT_EQ(Count(task, "<GroupId>S-1-5-32-545</GroupId>"), 1u);
    EXPECT_EQ(Count(task, "<LogonType>"), 0u);
    EXPECT_EQ(Count(task, "<LogonTrigger>"), 1u);
}

TEST(task_definition, till_schedule_sets_the_first_start_and_the_log_on_delay) {
    const struct {
        till_schedule::Schedule schedule;
        const char *start, *delay;
    } cases[] = {
        {{0, 120}, "2025-01-01T00:00:00", "PT2M"},
        {{37 * 60 + 5, 7 * 60 + 41}, "2025-01-01T00:37:05", "PT7M41S"},
        {{3599, 720}, "2025-01-01T00:59:59", "PT12M"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        const auto task = Fill(ShippedTaskFile(), "kassa", "C:\\PosAPI", c.schedule);
        EXPECT_EQ(Count(task, std::string("<StartBoundary>") + c.start + "</StartBoundary>"), 1u);
        EXPECT_EQ(Count(task, std::string("<Delay>") + c.delay + "</Delay>"), 1u);
        // Still hourly: runs stay an hour apart, whatever the minute.
        EXPECT_EQ(Count(task, "<Interval>PT1H</Interval>"), 1u);
    }
}

TEST(task_definition, root_of_a_drive_is_written_as_its_root) {
    const auto task = Fill(ShippedTaskFile(), "kassa", "D:\\");
    EXPECT_NE(task.find("<Command>D:\\tolvex-send-data.exe</Command>"), std::string::npos);
    EXPECT_NE(task.find("<WorkingDirectory>D:\\</WorkingDirectory>"), std::string::npos);
}

TEST(task_definition, text_that_xml_would_read_as_markup_is_escaped) {
    const auto task = Fill(ShippedTaskFile(), "R&D\\<kassa>", "C:\\R&D Shop");
    EXPECT_NE(task.find("<UserId>R&amp;D\\&lt;kassa&gt;</UserId>"), std::string::npos);
    // A blank in the path: the command is quoted, the start folder is not.
    EXPECT_NE(task.find("<Command>\"C:\\R&amp;D Shop\\tolvex-send-data.exe\"</Command>"),
              std::string::npos);
    EXPECT_NE(task.find("<WorkingDirectory>C:\\R&amp;D Shop</WorkingDirectory>"),
              std::string::npos);
}

TEST(task_definition, what_cannot_be_filled_in_is_refused) {
    const auto file = ShippedTaskFile();
    const struct {
        const char* name;
        std::string account, folder;
    } refused[] = {
        {"no account", "", "C:\\PosAPI"},
        {"no folder", "kassa", ""},
        {"control character in the account", std::string("kas\x01sa"), "C:\\PosAPI"},
        {"line feed in the folder", "kassa", "C:\\Pos\nAPI"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(Fill(file, c.account, c.folder), std::invalid_argument);
    }
}

TEST(task_definition, file_without_a_place_to_fill_in_is_named) {
    const std::string withoutAccount =
        "<Task><Command>C:\\PosAPI\\tolvex-send-data.exe</Command>"
        "<WorkingDirectory>C:\\PosAPI</WorkingDirectory></Task>";
    try {
        Fill(withoutAccount, "kassa", "C:\\PosAPI");
        FAIL() << "filled a file without the account's placeholder";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(),
                     "the task file has no <UserId>CASHIER-ACCOUNT</UserId> to fill in");
    }
    EXPECT_THROW(Fill("<?xml version=\"1.0\"", "kassa", "C:\\PosAPI"), std::runtime_error);
}

}  // namespace
