/*
 * Checks how the controls of an open window are collected into a list and written as a
 * Windows-1254 text file. Small forms supply known values, CollectFormControls lists them grouped
 * by class, and WriteTestFile or ExportFormControls puts the list on disk, where the bytes are
 * read back. ExportFormControls first asks for a file name in a box, so a test has to queue its
 * answer before the call.
 */
#include "core/session/installation.h"
#include "core/session/session.h"
#include "platform/turkish_text.h"
#include "platform/widgets/guarded.h"
#include "reporting/dialogs/control_dump.h"
#include "support/company_fixture.h"
#include "support/test_window.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/string_grid.h"

#include <QTemporaryDir>

namespace tavelmor {
namespace {

class TOrnekForm : public TKovForm {
public:
    TOrnekForm() : TKovForm({.caption = "Örnek"})
    {
        Form{Field{"Kod", Kod}, Field{"Tür", Tur}, Secim, Group{Grup, Aciklama}, Liste}.AttachTo(*this);
        // Nothing is selected, and the dump is still expected to show the first item, Alış.
        Tur.SetItemIndex(-1);
        Secim.setChecked(true);
        Aciklama.SetText("Şişli");
        Liste.SetColumns({{"KOD", "Kod"}, {"AD", "Ad"}});
        Liste.SetCells("KOD", 1, "100");
        Liste.SetCells("AD", 1, "Kasa");
    }

    TKovEdit& Kod = Add<TKovEdit>("Kod");
    TKovComboBox& Tur = Add<TKovComboBox>("Tur", {.Items = {"Alış", "Satış"}});
    TKovCheckBox& Secim = Add<TKovCheckBox>("Secim", "Seçili");
    TGroupBox& Grup = Add<TGroupBox>("Grup", "Bilgi");
    TKovEdit& Aciklama = Add<TKovEdit>("Aciklama");
    TStrGrid& Liste = Add<TStrGrid>("Liste");
};

using ControlDump = CompanyTest;

/// What the test file holds of each control: its name, after its class when asked, and its value.
QStringList Entries(const TExportVclInfoList& controls, bool withClass)
{
    QStringList entries;
    // ToString() gives class, name and value split by tabs and padded with NUL characters. Section
    // 2 onward is the value, and the NULs are removed so that the expected text stays readable.
    for (const TExportVclInfo& control : controls)
        entries << (withClass ? control.fControlClassName + ' ' : QString()) + control.fControlName + '=' +
                       control.ToString().section('\t', 2).remove(QChar(0));
    return entries;
}

TEST_F(ControlDump, KeepsWhatTheControlsShowByClass)
{
    TOrnekForm window;
    bool report = false;
    const TExportVclInfoList controls = CollectFormControls(window, report);
    // The group box comes first although the layout starts with Kod. Within a class the layout
    // order stays, so Kod precedes Aciklama.
    EXPECT_EQ(Entries(controls, true),
              QStringList({"TGroupBox Grup=Bilgi", "TKovCheckBox Secim=True", "TKovComboBox Tur=Alış",
                           "TKovEdit Kod=Empty", "TKovEdit Aciklama=Şişli", "TStrGrid Liste=Grid Data"}));
    EXPECT_FALSE(report);
    EXPECT_EQ(controls[2].fItems, QStringList({"Alış", "Satış"}));
    // The fixed column of row captions comes first.
    EXPECT_EQ(controls[5].fGridData, QStringList({"\tKod\tAd\t", "\t100\tKasa\t"}));

    QTemporaryDir folder;
    const QString file = folder.filePath("a_b.txt");
    WriteTestFile(controls, file);
    const QByteArray bytes = ReadFileBytes(file);
    const QStringList lines = DecodeWindows1254(bytes).split("\r\n");
    // Columns are padded with NULs to 30, 30 and 50 characters: "Class Adı" has 9 and gets 21
    // more.
    EXPECT_EQ(lines[0], "Class Adı" + QString(21, QChar(0)) + "\tKontol Adı" + QString(20, QChar(0)) + "\tDeger" +
                            QString(45, QChar(0)));
    EXPECT_EQ(lines[1], QString(108, '-'));
    EXPECT_EQ(lines[6], "TKovEdit" + QString(22, QChar(0)) + "\tAciklama" + QString(22, QChar(0)) + "\tŞişli" +
                            QString(45, QChar(0)));
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8], controls[5].ToString());
    EXPECT_EQ(lines.mid(9, 4), QStringList({"\tKod\tAd\t", "\t100\tKasa\t", QString(93, '-'), ""}));
    EXPECT_TRUE(bytes.contains("\xde")); // Ş in the Turkish code page
}

TEST_F(ControlDump, AsksForTheNameOfAFileInTheFolderOfTheVersion)
{
    TOrnekForm window;
    RunLater(qApp, [] {
        TBasisKovForm& box = *TBasisKovForm::Active();
        const Component* edit = box.FindComponent("edtString");
        // The box starts with the window's caption. A missing edit gives an empty string, so the
        // check fails without a null dereference.
        EXPECT_EQ(edit ? edit->Text() : QString(), "Örnek");
        TypeText(box, "a/b");
        PressKey(box, "Enter");
        // If Enter leaves the box open, closing it here lets the export return instead of leaving
        // the test waiting.
        if (box.Showing())
            box.Close();
    });
    const QString file = ExportFormControls(window);
    const TOnayliVer version = Session().OnayliVer;
    // The slash typed in a/b has become an underscore; kept, it would name a subfolder.
    EXPECT_EQ(file,
              Session().GetInstallation().KokDizin +
                  QString("TestFiles/%1_%2_%3/a_b.txt").arg(version.Major).arg(version.Minor).arg(version.Release));
    EXPECT_TRUE(DecodeWindows1254(ReadFileBytes(file)).contains("Şişli"));
    // This file lies under the installation folder, which no temporary directory clears.
    QFile::remove(file);
}

class TSifreForm : public TKovForm {
public:
    TSifreForm() : TKovForm({.caption = "Bağlantı"})
    {
        Form{Field{"Kullanıcı", Kullanici}, Field{"Şifre", Sifre}}.AttachTo(*this);
        Kullanici.SetText("muhasebe");
        Sifre.SetText("gizli-123");
    }

    TKovEdit& Kullanici = Add<TKovEdit>("Kullanici");
    TKovEdit& Sifre = Add<TKovEdit>("Sifre", {.Password = true});
};

TEST_F(ControlDump, WritesNoPasswordThatTheWindowHides)
{
    TSifreForm window;
    bool report = false;
    const TExportVclInfoList controls = CollectFormControls(window, report);
    // The mask has eight stars for a nine-character password, so it does not give the length away.
    EXPECT_EQ(Entries(controls, false), QStringList({"Kullanici=muhasebe", "Sifre=********"}));

    QTemporaryDir folder;
    WriteTestFile(controls, folder.filePath("baglanti.txt"));
    EXPECT_FALSE(ReadFileBytes(folder.filePath("baglanti.txt")).contains("gizli"));
}

TEST_F(ControlDump, WindowWithoutControlsOfTheTableGivesNoFile)
{
    TKovForm window({.caption = "Boş"});
    bool report = false;
    EXPECT_TRUE(CollectFormControls(window, report).empty());
    EXPECT_TRUE(ExportFormControls(window).isEmpty());
}

} // namespace
} // namespace tavelmor
