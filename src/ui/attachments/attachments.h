#pragma once

// Images and documents that are kept in the database with a record.

#include <QDateTime>
#include <QList>
#include <QString>

namespace tavelmor {

/// The kind of record; it is stored as its number.
enum TTableType {
    ttGenel,
    ttStok,
    ttCari,
    ttPersonel,
    ttDemirbas,
    ttUAKAriza,
    ttUAKMas,
    ttDagPlasiyer,
    ttBnkSubeSabit,
    ttBnkHesSabit,
    ttKullanP,
    ttFatura,
    ttSiparis,
    ttTeklif,
    ttCrmSatAkt,
    ttCrmPazarAkt,
    ttCrmPazarAktNot,
    ttCrmAday,
    ttCrmFirsat,
    ttIsemri,
    ttCrmSkySabit,
    ttCrmAnkSabit,
    ttCekSenet,
    ttDisTicTbl,
    ttYapKod,
    ttEsnOz,
    ttTalTekKalem,
    ttSipKalem,
    ttIrsKalem,
    ttFatKalem,
    ttAmbar,
    ttKVKKCari,
    ttKVKKKullan,
    ttIletisimIzinKayitlari,
    ttProformaKalem,
    ttPolice,
    ttMasrafMas,
    ttMasrafTra,
    ttFMAE,
    ttDenetBilgi,
    ttDenetKonu,
    ttDenetBulgu,
    ttDenetAksiyon,
    ttSozlesme,
    ttDekont,
};

struct AttachmentOwner {
    TTableType type = ttGenel;
    QString code = {};
};

struct Attachment {
    bool IsImage() const;
    QByteArray Content() const;
    /// Writes the content, under the attachment's name, into a new folder that only this user can read.
    QString SaveForOpening() const;

    int KayitNo = 0;
    int EvrakTipi = 0;
    QString DosyaAdi;
    QString Aciklama;
    QDateTime KayitTar;
    int BilgiBoyut = 0;
    /// Not empty when a document-management system has the content.
    QString EvrakGuid;
};

/// Oldest first, or with STOK/DOSYA_KAYIT_TARIHINE_GORE_GELSIN newest first.
QList<Attachment> ListAttachments(const AttachmentOwner& owner, bool justImages = false);
/// Returns its number.
int AddAttachment(const AttachmentOwner& owner, const QString& file, const QString& description);
/// An empty `file` keeps the content.
void ChangeAttachment(int number, const QString& file, const QString& description);
void DeleteAttachment(int number);

/// Keeps a company's documents outside the database, where its parameters say so.
struct DocumentManagement {
    static constexpr const char* kServiceName = "Doküman yönetimi";
    virtual ~DocumentManagement() = default;
    /// Shows the record's documents; `guid` is empty while it has none. True when something changed.
    virtual bool Open(const AttachmentOwner& owner, const QString& guid) = 0;
};

} // namespace tavelmor
