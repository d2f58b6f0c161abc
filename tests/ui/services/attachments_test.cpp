/*
 * Drives the attachment panel and its free functions against the test company's database, with
 * files from a temporary folder that the fixture fills. A test sets an owner code on the panel,
 * queues the work for the next modal dialog, and then calls what opens that dialog. It checks the
 * outcome in the `EVRAK` table, in the panel's controls or in the messages told. The queueing has
 * to come first, because the dialog blocks the call that opens it. Other tests call
 * `AddAttachment`, `ListAttachments` and `ChangeAttachment` without a window, to prepare records
 * or to compare what the panel shows with what is stored.
 */
#include "ui/attachments/attachment_panel.h"

#include "core/lib/environment.h"
#include "core/lib/rights.h"
#include "core/session/custom_parameters.h"
#include "platform/services.h"
#include "platform/table/table_view.h"
#include "platform/turkish_text.h"
#include "services_fixture.h"
#include "ui/controls/buttons.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace tavelmor {
namespace {

// A minimal window around one panel of type `ttCari`. `Ekler` is a member with an initializer, so
// it exists before the constructor body lays it out and shows the window.
struct TCardForm : TDocumentForm {
    TCardForm()
    {
        Form{Ekler}.AttachTo(*this);
        Show();
    }

    TKovImage& Ekler = Add<TKovImage>("Ekler", ttCari);
};

// The members are initialized before the constructor body runs, so the body can already write to
// the paths in `picture` and `document`.
class Attachments : public WindowServices {
protected:
    Attachments()
    {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(picture);
        WriteFileBytes(document, bytes);
    }

    // Has to stay the first member: the two paths below are built from it, and members are
    // initialized in the order of their declaration. Its destructor removes the files.
    QTemporaryDir folder;
    const QString picture = folder.filePath("logo.PNG");
    const QString document = folder.filePath("sözleşme.pdf");
    // The length is given because the text has a zero byte in it: four letters and signs, the
    // zero, 0xFF, a quote and a backslash make 8. Without it the array would end after `%PDF`.
    const QByteArray bytes{"%PDF\0\xff'\\", 8};
};

TEST_F(Attachments, AreAddedShownListedChangedAndDeleted)
{
    TCardForm card;
    // Without an owner code there is nothing to attach to, so adding is disabled until `SetCode`.
    EXPECT_FALSE(card.FindComponent("btnEkle")->Enabled());
    // The blanks around the code are dropped: the rows below hold `120`.
    card.Ekler.SetCode(" 120 ");
    for (const QString& file : {picture, document}) {
        // Only queues the click. `AddFile` then opens the dialog and waits in it, and the queued
        // work confirms it from there.
        InDialog([](TBasisKovForm& dialog) { Click(dialog, "btnTamam"); });
        card.Ekler.AddFile(file);
    }
    // `Sql` gives the columns joined by `|` and the rows by `; `. The third column is 0 for the
    // image, in spite of its capital extension, and 1 for the PDF.
    EXPECT_EQ(Sql("SELECT TABLOTIPI, KOD, EVRAKTIPI, DOSYAADI FROM EVRAK ORDER BY KAYITNO"),
              "2|120|0|logo.PNG; 2|120|1|sözleşme.pdf");
    // The panel stands on the attachment added last, the PDF, which has no picture to show.
    EXPECT_TRUE(card.Ekler.Picture().isNull());

    InDialog([](TBasisKovForm& list) { list.Find<TableView>("Grid")->DoubleClickCell("DOSYAADI", 0); });
    Click(card, "btnListe");
    // Stepping back ends on the first of the two, the image, with the size that the fixture drew.
    Click(card, "btnOnceki");
    EXPECT_EQ(card.Ekler.Picture().size(), QSize(120, 80));

    // The file name is left as it is, so the description changes and the picture stays.
    InDialog([](TBasisKovForm& dialog) {
        EnterValue(*dialog.FindComponent("Aciklama"), "Firma logosu");
        Click(dialog, "btnTamam");
    });
    Click(card, "btnDegistir");
    EXPECT_THAT(card.FindComponent("EkBilgisi")->Text().toStdString(), testing::HasSubstr("Firma logosu"));
    EXPECT_FALSE(card.Ekler.Picture().isNull());

    // Deleting asks first, so the answer has to be waiting before the click.
    messages.AnswerNext(Answer::Yes);
    Click(card, "btnSil");
    EXPECT_EQ(Sql("SELECT DOSYAADI FROM EVRAK"), "sözleşme.pdf");
    card.Ekler.SetCode("121");
    EXPECT_FALSE(card.Ekler.Founded());
}

TEST_F(Attachments, KeepAnyFileWholeUnderItsOwnNameAndNoneThatIsGoneOrTooLarge)
{
    // A scan with a Turkish name and blanks, a photo whose extension makes it an image, a workbook, a file of 30 MB:
    // each stored whole, under its name, by the user who added it; a file gone from the disk is told and not stored.
    QByteArray large(30 * 1024 * 1024, 'x');
    // One byte that differs, far inside the file, makes the comparison below notice a block that
    // is lost, doubled or moved, which a run of equal bytes would hide.
    large[12345678] = '\xfe';
    // Name, content, and the expected row of type, name and size. The large file has 30 * 1024 *
    // 1024 = 31457280 bytes.
    const QList<std::tuple<QString, QByteArray, QString>> files{
        {"Mart faturası ŞĞÜ 2025.pdf", bytes, "1|Mart faturası ŞĞÜ 2025.pdf|8"},
        {"fotoğraf 1.JPG", bytes, "0|fotoğraf 1.JPG|8"},
        {"hesap tablosu.xlsx", bytes, "1|hesap tablosu.xlsx|8"},
        {"büyük tarama.pdf", large, "1|büyük tarama.pdf|31457280"},
    };
    Books().Grant(AddUser("AYSE"), 4, rightQuery | rightAdd);
    LoginAs("AYSE");
    TCardForm card;
    card.Ekler.SetCode("120");
    for (const auto& [name, content, row] : files) {
        WriteFileBytes(folder.filePath(name), content);
        InDialog([](TBasisKovForm& dialog) { Click(dialog, "btnTamam"); });
        card.Ekler.AddFile(folder.filePath(name));
        EXPECT_EQ(Sql("SELECT EVRAKTIPI, DOSYAADI, BILGIBOYUT FROM EVRAK ORDER BY KAYITNO DESC LIMIT 1"), row);
        // Without the parameter for the order, the list runs from the oldest to the newest, so the
        // last one is the file just added.
        const Attachment stored = ListAttachments({ttCari, "120"}).back();
        EXPECT_EQ(stored.Content(), content) << name.toStdString();
        EXPECT_EQ(QFileInfo(stored.SaveForOpening()).fileName(), name);
    }
    EXPECT_EQ(Sql("SELECT DISTINCT KULID FROM EVRAK"), QString::number(Session().GetKullaniciNo()));

    InDialog([](TBasisKovForm& dialog) { Click(dialog, "btnTamam"); });
    card.Ekler.AddFile(folder.filePath("yok.pdf"));
    EXPECT_TRUE(messages.Told(Message{14826}.Format(folder.filePath("yok.pdf"), "No such file or directory")));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM EVRAK"), "4");

    // A file larger than the server gives back whole is refused before it is read, for a new attachment and as the
    // new content of one: it was stored and then never shown or opened again, and one of 4 GB or more stored cut short.
    const QString tooLarge = folder.filePath("yıl sonu arşivi.zip");
    {
        // `resize` sets the length without writing content, so the file is made quickly. The block
        // closes it before it is attached.
        QFile sparse(tooLarge);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(500 * 1024 * 1024 + 1));
    }
    InDialog([](TBasisKovForm& dialog) { Click(dialog, "btnTamam"); });
    card.Ekler.AddFile(tooLarge);
    // The size is told in whole megabytes, rounded up: one byte over 500 MB reads as 501 against
    // the limit of 500.
    EXPECT_TRUE(messages.Told(Message{15115}.Format(tooLarge, 501, 500)));
    const Attachment kept = ListAttachments({ttCari, "120"}).front();
    EXPECT_THROW(ChangeAttachment(kept.KayitNo, tooLarge, "arşiv"), EKovrelWarning);
    // Still four rows, and the smallest is still 8 bytes: the refused change has not touched the
    // first record.
    EXPECT_EQ(Sql("SELECT COUNT(*), MIN(BILGIBOYUT) FROM EVRAK"), "4|8");
    EXPECT_EQ(kept.Content(), bytes);
}

TEST_F(Attachments, ComeNewestFirstOnTheirParameterAndAsImagesOnlyWhileTheyAreImages)
{
    // A photo, a scan and a logo, added in that order: newest first on the parameter, and a panel of images alone
    // loses the photo once it is replaced by a PDF, showing the logo instead.
    AddAttachment({ttCari, "120"}, picture, "fotoğraf");
    AddAttachment({ttCari, "120"}, document, "tarama");
    AddAttachment({ttCari, "120"}, picture, "logo");
    const auto descriptions = [](bool justImages) {
        QStringList all;
        for (const Attachment& attachment : ListAttachments({ttCari, "120"}, justImages))
            all << attachment.Aciklama;
        return all.join(' ');
    };
    EXPECT_EQ(descriptions(false), "fotoğraf tarama logo");
    Session().GetCustomParams().AddPrgItem("STOK", "DOSYA_KAYIT_TARIHINE_GORE_GELSIN");
    EXPECT_EQ(descriptions(false), "logo tarama fotoğraf");
    EXPECT_EQ(descriptions(true), "logo fotoğraf");

    TCardForm card;
    card.Ekler.JustImages = true;
    card.Ekler.SetCode("120");
    // With images alone and the newest first, the panel holds the logo and then the photo, so the
    // last one is the photo.
    Click(card, "btnSon");
    InDialog([this](TBasisKovForm& dialog) {
        EnterValue(*dialog.FindComponent("DosyaAdi"), document);
        Click(dialog, "btnTamam");
    });
    Click(card, "btnDegistir");
    // The photo has the lowest number. It keeps its description, while its type goes from 0 to 1
    // with the new file.
    EXPECT_EQ(Sql("SELECT EVRAKTIPI, DOSYAADI, ACIKLAMA FROM EVRAK ORDER BY KAYITNO LIMIT 1"),
              "1|sözleşme.pdf|fotoğraf");
    EXPECT_EQ(descriptions(true), "logo");
    EXPECT_THAT(card.FindComponent("EkBilgisi")->Text().toStdString(), testing::HasSubstr("logo"));
    EXPECT_FALSE(card.Ekler.Picture().isNull());
}

TEST_F(Attachments, ThatAnotherUserRemovedAreNotChangedInSilence)
{
    // What the first user types into the change of an attachment that another user has removed meanwhile is told as
    // not kept, for a new description and for a new file alike; nothing comes back into the table.
    for (const QString& file : {QString(), document}) {
        AddAttachment({ttCari, "120"}, picture, "bir");
        TCardForm card;
        card.Ekler.SetCode("120");
        // Removed behind the window's back, after `SetCode` has loaded it, so that the panel still
        // offers it for change.
        Sql("DELETE FROM EVRAK");
        InDialog([file](TBasisKovForm& dialog) {
            EnterValue(*dialog.FindComponent("DosyaAdi"), file);
            EnterValue(*dialog.FindComponent("Aciklama"), "iki");
            Click(dialog, "btnTamam");
        });
        Click(card, "btnDegistir");
        EXPECT_TRUE(messages.Told(Message{15099})) << file.toStdString();
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM EVRAK"), "0");
    }
}

TEST_F(Attachments, ADroppedFileNeedsTheRightToAdd)
{
    Books().Grant(AddUser("AYSE"), 4, rightQuery | rightDelete);
    LoginAs("AYSE");
    TCardForm card;
    card.Ekler.SetCode("120");
    // Throws if adding gets as far as this event. The call below must not throw, so the missing
    // right has to stop it earlier.
    card.Ekler.OnBeforeInsert += [] { throw Exception("asked to add"); };
    EXPECT_NO_THROW(card.Ekler.AddFile(picture));
    EXPECT_FALSE(card.FindComponent("btnEkle")->Enabled());
    EXPECT_TRUE(card.FindComponent("btnSil")->Enabled());
}

TEST_F(Attachments, StayWithinTheListAndAreReachedOnlyThroughAManagementThatKeepsThem)
{
    AddAttachment({ttCari, "120"}, picture, "bir");
    AddAttachment({ttCari, "120"}, document, "iki");
    {
        TCardForm card;
        card.Ekler.SetCode("120");
        const auto description = [&card] { return card.FindComponent("EkBilgisi")->Text().section('\n', 0, 0); };
        Click(card, "btnOnceki");
        EXPECT_THAT(description().toStdString(), testing::EndsWith("bir"));
        Click(card, "btnSon");
        // Going on from the last one stays there instead of leaving the list or starting again at
        // the first.
        Click(card, "btnSonraki");
        EXPECT_THAT(description().toStdString(), testing::EndsWith("iki"));
    }

    struct Management : DocumentManagement {
        // Records the owner's code and returns false. Two entries are expected at the end, one for
        // each mode.
        bool Open(const AttachmentOwner& owner, const QString&) override
        {
            opened << owner.code;
            return false;
        }
        QStringList opened;
    } management;
    const ScopedService<DocumentManagement> service(management);
    for (const int mode : {2, 3}) {
        Session().DokumanYonetimi = mode;
        TCardForm card;
        card.Ekler.SetCode("120");
        QStringList enabled;
        // Collects the speed buttons that are still enabled. In both modes the one that leads to
        // the management must be alone.
        for (Component* button : card.Ekler.Components()) {
            if (dynamic_cast<TKovSpeedButton*>(button) && button->Enabled())
                enabled << button->Name();
        }
        EXPECT_EQ(enabled, QStringList{"btnYonetim"});
        EXPECT_TRUE(card.Ekler.Picture().isNull()) << "the management shows the content";
        card.Ekler.AddFile(document);
    }
    EXPECT_EQ(management.opened, QStringList({"120", "120"}));
    // The two rows are those from the start: `AddFile` stored nothing in either mode.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM EVRAK"), "2");
}

TEST_F(Attachments, AreOpenedFromAPrivateFolderWhateverTheirName)
{
    AddAttachment({ttCari, "120"}, document, {});
    Attachment stored = ListAttachments({ttCari, "120"}).front();
    for (const auto& [name, clean] :
         {std::pair("../../a.pdf", "a.pdf"), {"C:\\Belgeler\\b.pdf", "b.pdf"}, {"..", "ek"}}) {
        // Changes the copy in memory, not the row. Folders in either style of path are cut off,
        // and `..`, which leaves no usable name, becomes `ek`.
        stored.DosyaAdi = name;
        const QFileInfo file(stored.SaveForOpening());
        EXPECT_EQ(file.fileName(), clean);
        EXPECT_TRUE(file.absolutePath().startsWith(GetTempDir()));
        EXPECT_FALSE(QFileInfo(file.absolutePath()).permission(QFile::ReadOther));
        EXPECT_EQ(ReadFileBytes(file.filePath()), bytes);
    }
}

} // namespace
} // namespace tavelmor
