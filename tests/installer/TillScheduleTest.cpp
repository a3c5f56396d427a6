#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "TillSchedule.h"

namespace {

using till_schedule::ForTill;

// A machine GUID as Windows writes one at setup: random, lower case.
std::string RandomGuid(std::mt19937_64& random) {
    const auto a = random(), b = random();
    char text[40];
    std::snprintf(text, sizeof text, "%08llx-%04llx-4%03llx-%04llx-%012llx",
                  static_cast<unsigned long long>(a >> 32),
                  static_cast<unsigned long long>((a >> 16) & 0xffff),
                  static_cast<unsigned long long>(a & 0xfff),
                  static_cast<unsigned long long>(0x8000 | ((b >> 48) & 0x3fff)),
                  static_cast<unsigned long long>(b & 0xffffffffffffull));
    return text;
}

// A chain's naming: shop number and till number.
std::string TillName(int till) {
    char text[24];
    std::snprintf(text, sizeof text, "SHOP-%04d-POS%d", till / 4, till % 4 + 1);
    return text;
}

// How much more the busiest of `buckets` carries than the average one.
double BusiestOverAverage(const std::vector<int>& values, int buckets, int width) {
    std::vector<int> counts(buckets);
    for (const int value : values) ++counts.at(value / width);
    const double average = static_cast<double>(values.size()) / buckets;
    return *std::max_element(counts.begin(), counts.end()) / average;
}

constexpr int kTills = 100000;

// A fleet of 100,000 tills, each with its own machine GUID, and the same
// fleet cloned from one disk image (one GUID, only the names differ): the
// busiest minute of the hour carries at most 1.1 times the average minute,
// and tills logging on together spread their first run over the delay's span.
TEST(till_schedule, a_fleet_spreads_evenly_over_the_hour) {
    std::mt19937_64 random(28);
    const auto imageGuid = RandomGuid(random);
    for (const bool cloned : {false, true}) {
        SCOPED_TRACE(cloned ? "cloned from one image" : "installed one by one");
        std::vector<int> seconds, delays;
        for (int till = 0; till < kTills; ++till) {
            const auto schedule = ForTill(cloned ? imageGuid : RandomGuid(random), TillName(till));
            seconds.push_back(schedule.secondOfHour);
            delays.push_back(schedule.logOnDelaySeconds - till_schedule::kLogOnDelayMinimum);
        }
        const auto [least, most] = std::minmax_element(seconds.begin(), seconds.end());
        EXPECT_GE(*least, 0);
        EXPECT_LE(*most, 3599);
        const double hour = BusiestOverAverage(seconds, 60, 60);
        EXPECT_LE(hour, 1.1);
        const auto [shortest, longest] = std::minmax_element(delays.begin(), delays.end());
        EXPECT_GE(*shortest, 0);
        EXPECT_LE(*longest, till_schedule::kLogOnDelaySpan);
        const double logOn = BusiestOverAverage(delays, 10, 61);
        EXPECT_LE(logOn, 1.1);
        std::printf(
            "%s: busiest minute of the hour %.3f times the average, of the log-on "
            "delay %.3f times\n",
            cloned ? "one image" : "one by one", hour, logOn);
    }
}

TEST(till_schedule, a_till_keeps_its_schedule_and_its_neighbour_has_another) {
    const auto guid = "6f1d2c3b-9a8e-4f70-b1c2-d3e4f5a6b7c8";
    const auto first = ForTill(guid, "SHOP-0012-POS1");
    const auto again = ForTill("6F1D2C3B-9A8E-4F70-B1C2-D3E4F5A6B7C8", "shop-0012-pos1");
    EXPECT_EQ(first.secondOfHour, again.secondOfHour);
    EXPECT_EQ(first.logOnDelaySeconds, again.logOnDelaySeconds);
    const auto neighbour = ForTill(guid, "SHOP-0012-POS2");
    EXPECT_NE(first.secondOfHour / 60, neighbour.secondOfHour / 60);
}

}  // namespace
