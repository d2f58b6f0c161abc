#pragma once

// A user may lock one document against the others. `KilitliVeriKontrol` (core/lib/rights.h) is the check that refuses.

#include "core/db/params.h"
#include "core/lib/user_list.h"
#include "platform/event.h"

#include <QDateTime>
#include <QStringList>

#include <vector>

namespace tavelmor {

class TBasisKovForm;

enum TBelgeKilitDurumu {
    bkdKilitliDegil,
    bkdSadeceBanaAcik,
    bkdSeciliKullanicilaraAcik,
    bkdTumKullanicilardaKilitli,
    bkdSystem, ///< Placed by a program; no user may change it.
};

enum TBelgeKilitlenecekIslem { bkiTumu, bkiGuncelleme, bkiSilme };

/// A user who can be left free to work on the document; `SECIM` says whether they are.
struct TYetkiliKullanici : TKullanP {
    bool Edited() const;

    QString YetkiVerenKullanici;
    QDateTime YetkiTarihi;
    bool SecimOrg = false;
};

/// Reads and writes the lock of one document, which is named by its `KeyValuesToStr` key.
class TBelgeKilitlemeAyarlarEngine {
public:
    /// Without `load` it starts unlocked, and writing replaces whatever lock there is.
    TBelgeKilitlemeAyarlarEngine(QString keyData, bool load, int program, int module);

    /// Reads the lock of another document of the program.
    void PrepareEngine(const QString& keyData);
    const QString& KeyData() const;
    bool Edited() const;
    /// Writes the settings, all or nothing.
    void LockOrUnLockData();
    /// Whether the document is in its table, and meets the condition there. Raises `std::invalid_argument` for an empty
    /// condition.
    bool KontrolBelge(const QString& condition, const Params& params = {}) const;
    bool KontrolKullaniciExists(const QString& userName) const;
    /// Leaves exactly these users free.
    void PrepareKullaniciSecimList(const QStringList& userNames);

    TBelgeKilitDurumu KilitDurumu = bkdKilitliDegil;
    TBelgeKilitlenecekIslem KilitlenecekIslem = bkiTumu;
    QString Aciklama;
    /// The administrators, and whoever holds a right in the program.
    std::vector<TYetkiliKullanici> KullaniciListesi;
    /// After a lock was written (true) or removed (false).
    Event<bool> OnLockUnlockData;

private:
    Params Key() const;
    void PrepareUsers();
    void Load();
    int WriteMaster();
    void WriteUsers(int master);

    QString keyData_;
    int program_;
    int module_;
    TBelgeKilitDurumu stateAsRead_ = bkdKilitliDegil;
    TBelgeKilitlenecekIslem operationAsRead_ = bkiTumu;
};

/// Locks a new document for its maker, where GENEL/BELGE_KILIT_VARSAYILAN_KILITKOY asks for that: for all programs,
/// or for those that its value lists, as in "12_4,43_4".
void VarsayilanBelgeKilitKoy(const QString& keyData, int module, int program);

/// Removes the lock of a document that was deleted.
void DeleteLockedDataRow(int module, int program, const QString& keyData);
/// The key of the window's current record, as locks store it.
QString DocumentKey(TBasisKovForm& window);
void DeleteLockedDataInfo(TBasisKovForm& window);

} // namespace tavelmor
