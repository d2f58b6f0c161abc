/*
 * Runs Settings against ini files on disk: who may read them, what survives a copy, racing
 * writers, and a file that does not parse. The file is the meeting point, so values written
 * through one Settings object are checked through another or against the raw text. Every test uses
 * file names of its own and reads nothing that another test wrote.
 */
#include "platform/errors.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"
#include "support/printers.h"

#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace tavelmor {
namespace {

bool IsPrivate(const QString& path)
{
    // A missing file has no permission bits set, so without the existence check it would pass as
    // private.
    return QFile::exists(path) && !(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther));
}

TEST(Settings, KeepValuesInAFileThatOthersCannotRead)
{
    const Settings settings(HomePath("kept.ini"));
    settings.Write("Pencere/Başlık", "Şirket'in, \"kasası\"");
    settings.Write("Pencere/Oran", 0.18_d);
    // The length is explicit because the leading zero byte would otherwise end the array before
    // its first byte.
    settings.Write("Pencere/Durum", QByteArray("\0\xff", 2));
    EXPECT_TRUE(IsPrivate(settings.Path()));

    // Reading from a copy under another name shows that the values are in the file, not just in
    // the first object.
    WritePrivateFile(HomePath("copy.ini"), ReadFileBytes(settings.Path()));
    const Settings copy(HomePath("copy.ini"));
    EXPECT_TRUE(IsPrivate(copy.Path()));
    EXPECT_EQ(copy.Read("Pencere/Başlık"), "Şirket'in, \"kasası\"");
    EXPECT_EQ(copy.Read("Pencere/Oran").AsDecimal(), 0.18_d);
    EXPECT_EQ(copy.Read("Pencere/Durum").AsBytes().toHex(), "00ff");
    copy.Remove("Pencere");
    EXPECT_EQ(copy.Read("Pencere/Oran", 7), 7);

    // Several in one write, beside what the file held.
    settings.Write({{"Pencere/Top", 12}, {"Pencere/Durum", QByteArray("\x01", 1)}, {"Diğer/Ad", "Çağ"}});
    EXPECT_EQ(settings.Read("Pencere/Başlık"), "Şirket'in, \"kasası\"");
    EXPECT_EQ(settings.Read("Pencere/Top").AsInteger(), 12);
    EXPECT_EQ(settings.Read("Pencere/Durum").AsBytes().toHex(), "01");
    EXPECT_EQ(settings.Read("Diğer/Ad"), "Çağ");
}

TEST(Settings, RacingWritersAgreeOnOneValue)
{
    std::atomic<int> made = 0;
    {
        // The threads join at the end of this block, before `made` is compared.
        std::vector<std::jthread> threads;
        for (int i = 0; i < 4; ++i) {
            threads.emplace_back([&] {
                // A second run of the maker would yield 2 and fail here or at the count.
                EXPECT_EQ(Settings(HomePath("race.ini")).ReadOrCreate("A/Key", [&] { return Variant(++made); }), "1");
            });
        }
    }
    EXPECT_EQ(made, 1);
}

TEST(Settings, ABrokenFileIsReportedAndNotOverwritten)
{
    const Settings settings(HomePath("broken.ini"));
    WriteTextFile(settings.Path(), "[A]\nno value here\n");
    EXPECT_THROW(settings.Read("A/Key"), EFileError);
    EXPECT_THROW(settings.Write("A/Key", 1), EFileError);
    EXPECT_EQ(ReadTextFile(settings.Path()), "[A]\nno value here\n");
    try {
        settings.Read("A/Key");
    } catch (const EFileError& error) {
        EXPECT_EQ(error.Source, Message(14822));
        EXPECT_EQ(error.Message,
                  settings.Path() + " ayar dosyası okunamıyor. Dosyanın içeriğini ve izinlerini denetleyin.");
    }
}

} // namespace
} // namespace tavelmor
