/*
 * Lists, reads, stores and deletes attachments in the database. ListAttachments fetches everything
 * except the content, which Content reads by number when it is needed, so a long list stays cheap.
 * AddAttachment inserts a bare row into TBLEVRAK and has ChangeAttachment fill it through EVRAK,
 * within one transaction. Unsuitable files are refused with a warning before any content is
 * written.
 */
#include "ui/attachments/attachments.h"

#include "core/db/sql.h"
#include "core/lib/environment.h"
#include "core/lib/special_parameters.h"
#include "core/lib/text_helpers.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"

#include <QFileInfo>

namespace tavelmor {

namespace msg {
constexpr Message BosDosyaEklenemez{14790};
constexpr Message EkArtikYok{15099};
constexpr Message EkCokBuyuk{15115};
} // namespace msg

namespace {

// Stored in EVRAKTIPI. ListAttachments has the 0 of images written into its SQL, so the two must
// change together.
enum AttachmentKind { imageKind = 0, documentKind = 1 };

constexpr qint64 kMegabyte = 1024 * 1024;
/// The most that the server gives back whole: it sends the content as text of two digits a byte, and holds no text of
/// 1 GB or more, so that a larger file would be stored, and then never shown or opened; a file of 4 GB or more would be
/// cut short on its way.
constexpr qint64 kLargestAttachment = 500 * kMegabyte;

bool NamesImage(const QString& fileName)
{
    // Only the part after the last dot counts, in any case: "plan.v2.PNG" is an image, and a name
    // without a dot is not.
    static const QStringList extensions{"jpg", "jpeg", "bmp", "png", "tif", "tiff", "gif"};
    return extensions.contains(QFileInfo(fileName).suffix(), Qt::CaseInsensitive);
}

/// A stored name may come with the folders of any system.
QString CleanBaseName(QString name)
{
    // Backslashes are turned first, so that the cut at the last slash works for both styles:
    // "C:\docs\a.txt" gives "a.txt".
    name = ReplaceInvalidFileNameChars(name.replace(u'\\', u'/').section(u'/', -1), "_").trimmed();
    // True for an empty name and for one made only of dots. "." and ".." would name a folder
    // instead of a file in it.
    return name.count(u'.') == name.size() ? "ek" : name;
}

} // namespace

bool Attachment::IsImage() const
{
    // A row stored as a document still counts as an image when its name says so, but the
    // justImages filter of ListAttachments goes by the stored kind alone.
    return EvrakTipi == imageKind || NamesImage(DosyaAdi);
}

QByteArray Attachment::Content() const
{
    const Variant content = SelectValue("SELECT BILGI FROM EVRAK WHERE KAYITNO = :no", {{"no", KayitNo}});
    if (content.IsNull() || content.AsBytes().isEmpty())
        throw Exception("Dosya bilgisi okunamadı !...");
    return content.AsBytes();
}

QString Attachment::SaveForOpening() const
{
    // Read first, so that a failure leaves no empty folder behind. The fresh folder name lets
    // attachments of the same name be open side by side.
    const QByteArray content = Content();
    const QString folder = GetTempDir() + NewGuidStr();
    MakePrivateFolder(folder);
    const QString file = folder + "/" + CleanBaseName(DosyaAdi);
    WritePrivateFile(file, content);
    return file;
}

QList<Attachment> ListAttachments(const AttachmentOwner& owner, bool justImages)
{
    QString statement = R"(SELECT KAYITNO, EVRAKTIPI, DOSYAADI, ACIKLAMA, KAYITTAR, BILGIBOYUT, EVRAKGUID FROM EVRAK
                           WHERE TABLOTIPI = :tip AND KOD = :kod)";
    if (justImages)
        statement += " AND EVRAKTIPI = 0";
    // KAYITNO settles the order of rows with equal dates.
    statement += GetPrgParamBool("STOK", "DOSYA_KAYIT_TARIHINE_GORE_GELSIN") ? " ORDER BY KAYITTAR DESC, KAYITNO DESC"
                                                                             : " ORDER BY KAYITNO";
    QList<Attachment> attachments;
    for (const DbRow& row : Select(statement, {{"tip", int(owner.type)}, {"kod", owner.code}}))
        attachments.append({row["KAYITNO"].AsInteger(), row["EVRAKTIPI"].AsInteger(), row["DOSYAADI"].AsString(),
                            row["ACIKLAMA"].AsString(), row["KAYITTAR"].AsDateTime(), row["BILGIBOYUT"].AsInteger(),
                            row["EVRAKGUID"].AsString()});
    return attachments;
}

int AddAttachment(const AttachmentOwner& owner, const QString& file, const QString& description)
{
    Transaction transaction;
    const int number =
        SelectValue(R"(INSERT INTO TBLEVRAK (TABLOTIPI, KOD, KULID, KAYITTAR) VALUES (:tip, :kod, :kullanici, :simdi)
                       RETURNING KAYITNO)",
                    {{"tip", int(owner.type)},
                     {"kod", owner.code},
                     {"kullanici", Session().GetKullaniciNo()},
                     {"simdi", Now()}})
            .AsInteger();
    // A warning raised here leaves the function before Commit, so the bare row is not committed.
    ChangeAttachment(number, file, description);
    transaction.Commit();
    return number;
}

void ChangeAttachment(int number, const QString& file, const QString& description)
{
    // Another user may have removed the attachment since it was listed.
    const auto changed = [](qint64 rows) {
        if (rows == 0)
            RaiseWarning(msg::EkArtikYok);
    };
    if (file.isEmpty())
        return changed(Execute("UPDATE EVRAK SET ACIKLAMA = :aciklama WHERE KAYITNO = :no",
                               {{"aciklama", description}, {"no", number}}));
    // Checked before the file is read into memory. The size is rounded up, so that a file one byte
    // over the limit is reported as 501 MB against 500, not as 500 against 500.
    if (const qint64 size = QFileInfo(file).size(); size > kLargestAttachment)
        RaiseWarning(msg::EkCokBuyuk.Format(file, (size + kMegabyte - 1) / kMegabyte, kLargestAttachment / kMegabyte));
    const QByteArray content = ReadFileBytes(file);
    // Content() throws on empty content, so an empty file could never be opened again.
    if (content.isEmpty())
        RaiseWarning(msg::BosDosyaEklenemez.Format(file));
    // EVRAKGUID is cleared because the content now lies in the database; the panel shows no image
    // for a row that has one. The limit of 500 MB keeps the size within an int.
    changed(Execute(R"(UPDATE EVRAK SET BILGI = :bilgi, BILGIBOYUT = :boyut, EVRAKTIPI = :tur, DOSYAADI = :ad,
                                ACIKLAMA = :aciklama, EVRAKGUID = NULL WHERE KAYITNO = :no)",
                    {{"bilgi", content},
                     {"boyut", int(content.size())},
                     {"tur", int(NamesImage(file) ? imageKind : documentKind)},
                     {"ad", QFileInfo(file).fileName()},
                     {"aciklama", description},
                     {"no", number}}));
}

void DeleteAttachment(int number)
{
    // A number that is already gone deletes nothing and raises no warning, unlike in
    // ChangeAttachment.
    Execute("DELETE FROM EVRAK WHERE KAYITNO = :no", {{"no", number}});
}

} // namespace tavelmor
