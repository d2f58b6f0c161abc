/*
 * Checks how a posting line is handed to the kernel's account list: a recording fake keeps each
 * position and value it is given, and the test compares them with the expected layout.
 */
#include "ledger/posting/kernel_records.h"

#include <gtest/gtest.h>

#include <deque>

namespace tavelmor {
namespace {

struct Records : IAccountRecordList {
    struct Record : IAccountRecord {
        void Set(int position, const Variant& value) override { values.emplace_back(position, value); }
        std::vector<std::pair<int, Variant>> values;
    };
    IAccountRecord& Add() override { return added.emplace_back(); }
    // A deque keeps the reference returned by Add() valid when a later record is appended.
    std::deque<Record> added;
};

TEST(KernelRecords, TakeTheLineInTheKernelsOrder)
{
    const Enteg_rec line{.MGecDK = "CB",
                         .Tarih = QDate(2025, 3, 5),
                         .Kod = "600-01-001",
                         .Tutar = 1234.56_d,
                         .KayitTipi = StagingState::Cancelled,
                         .proje_kodu = "P1",
                         .OnayTipi = "A",
                         .Yedek5 = true,
                         .Yedek9 = 7,
                         .Belge_No = "not for the kernel"};
    Records list;
    AddAccountRecordToList(list, line);
    // A line with nothing filled in must still add a record.
    AddAccountRecordToList(list, {});
    ASSERT_EQ(list.added.size(), 2u);

    const auto& values = list.added[0].values;
    ASSERT_EQ(values.size(), 25u);
    // Once positions are known to run 0 to 24 without gaps, the index used below is the position
    // itself.
    for (int position = 0; position < int(values.size()); ++position)
        EXPECT_EQ(values[position].first, position);
    // The state Cancelled must arrive at 13 as the number 3.
    const std::pair<int, Variant> expected[] = {
        {0, 0},     {1, "CB"}, {3, QDate(2025, 3, 5)}, {4, "600-01-001"}, {7, 1234.56_d}, {13, 3}, {20, "P1"},
        {23, true}, {24, 7},
    };
    for (const auto& [position, value] : expected)
        EXPECT_EQ(values[position].second, value) << position;
}

} // namespace
} // namespace tavelmor
