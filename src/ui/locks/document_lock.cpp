/*
 * Keeps the locks of documents: one master row for each module, program and key, and under it the
 * users who may still work on the document. The engine first lists the users who could be chosen,
 * and Load then marks the stored ones and remembers the state it read. Callers change the state,
 * the locked operation and the users' SECIM, and LockOrUnLockData writes the result, using the
 * remembered state to decide which stored users stay. KontrolBelge puts a condition to the
 * document's own table, found through a mapping.
 */
#include "ui/locks/document_lock.h"

#include "core/db/sql.h"
#include "core/lib/special_parameters.h"
#include "core/lib/sql_text.h"
#include "core/lib/text_helpers.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "ui/forms/base_form.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <stdexcept>

namespace tavelmor {

namespace {

constexpr int systemUser = -1;
// A statement that uses this needs the three parameters that Key supplies.
const QString ofDocument = "MODUL_NO = :modul AND PROGRAM_NO = :program AND KEYDATA = :anahtar";

/// A table or column that the mapping names.
QString Identifier(const Variant& name)
{
    // Names cannot be bound as parameters and go into the statement as they are, so the whole text
    // has to match. A dot is allowed, as in "sema.tablo"; a blank, a quote or a semicolon inside
    // the name throws.
    static const QRegularExpression plain(R"(\A[A-Za-z_][\w.]*\z)");
    const QString text = name.AsString().trimmed();
    if (!plain.match(text).hasMatch())
        throw Exception(QString("Belge kilidi eşleştirmesinde geçersiz ad: " + text));
    return text;
}

bool ListsProgram(const QString& pairs, int module, int program)
{
    // In "3_12,5_7" the pairs are module and program, so 5 and 7 match but 3 and 7 do not. At most
    // five characters after the underscore are read as the program.
    return std::ranges::any_of(pairs.split(u','), [&](const QString& pair) {
        return pair.section(u'_', 0, 0).toInt() == module && pair.section(u'_', 1).left(5).toInt() == program;
    });
}

} // namespace

bool TYetkiliKullanici::Edited() const
{
    return SECIM != SecimOrg;
}

// Without load the user list is ready, but the stored lock has not been read.
TBelgeKilitlemeAyarlarEngine::TBelgeKilitlemeAyarlarEngine(QString keyData, bool load, int program, int module)
    : keyData_(std::move(keyData)), program_(program), module_(module)
{
    PrepareUsers();
    if (load)
        Load();
}

void TBelgeKilitlemeAyarlarEngine::PrepareEngine(const QString& keyData)
{
    keyData_ = keyData;
    // The users have to be listed before Load, which marks them in that list. Module and program
    // stay as constructed.
    PrepareUsers();
    Load();
}

const QString& TBelgeKilitlemeAyarlarEngine::KeyData() const
{
    return keyData_;
}

Params TBelgeKilitlemeAyarlarEngine::Key() const
{
    return {{"modul", module_}, {"program", program_}, {"anahtar", keyData_}};
}

void TBelgeKilitlemeAyarlarEngine::PrepareUsers()
{
    // Offers administrators and anyone with at least one of the four rights to the program. The
    // outer join keeps administrators who have no row of rights; for others the missing values
    // never equal 'E'.
    const QString statement = R"(
        SELECT DISTINCT K.KULLANICI_NO
        FROM (SELECT KULLANICI_NO, ADMINMI, SUBE_KODU FROM KULLANP WHERE %1 AND KULLANICI_NO > 0) K
        LEFT JOIN KULLANPROGP KP ON KP.KULLANICI_NO = K.KULLANICI_NO AND KP.SUBE_KODU = K.SUBE_KODU
                                AND KP.MODUL_NO = :modul AND KP.PROGRAM_NO = :program
        WHERE K.ADMINMI = 'E' OR 'E' IN (KP.SORGU, KP.KAYIT, KP.DUZELTME, KP.SILME))";
    // One who works by a group's rights must not be locked out by their own lock.
    const int me = Session().GetKullaniciNo();
    QSet<int> offered{me};
    for (const Variant& number :
         SelectValues(statement.arg(Session().WhereXValue()), {{"modul", module_}, {"program", program_}}))
        offered += number.AsInteger();

    // Rebuilding the list drops earlier choices.
    KullaniciListesi.clear();
    const TKullanPEngine users({});
    for (const TKullanP& user : users.List) {
        if (!offered.contains(user.KULLANICI_NO))
            continue;
        TYetkiliKullanici& listed = KullaniciListesi.emplace_back();
        // Assigns only the base part, so the selection fields keep their defaults.
        static_cast<TKullanP&>(listed) = user;
        listed.SECIM = user.KULLANICI_NO == me;
    }
}

void TBelgeKilitlemeAyarlarEngine::Load()
{
    // These stand when no lock is stored, as the loop below then has no rows.
    KilitDurumu = bkdKilitliDegil;
    KilitlenecekIslem = bkiTumu;
    // The outer join returns one row for each permitted user, and a single row without a user when
    // there are none, so a lock without users is still seen. The state repeats in each row.
    for (const DbRow& row : Select(R"(SELECT COALESCE(KILIT_DURUMU, 1) AS KILIT_DURUMU, KILITLENECEK_ISLEM,
                                             Y.YETKILI_KULLANICI_NO, Y.KAYITYAPANKUL, Y.KAYITTARIHI
                                      FROM LOCKEDDATAMAS M
                                      LEFT JOIN LOCKEDDATAYETKILILER Y ON Y.LOCKEDDATAMAS_ID = M.INCKEYNO
                                      WHERE )" +
                                       ofDocument,
                                   Key())) {
        KilitDurumu = TBelgeKilitDurumu(row["KILIT_DURUMU"].AsInteger());
        KilitlenecekIslem = TBelgeKilitlenecekIslem(row["KILITLENECEK_ISLEM"].AsInteger());
        for (TYetkiliKullanici& user : KullaniciListesi) {
            // A lock for everybody also takes away the current user's mark from PrepareUsers.
            if (KilitDurumu == bkdTumKullanicilardaKilitli) {
                user.SECIM = false;
            } else if (user.KULLANICI_NO == row["YETKILI_KULLANICI_NO"].AsInteger()) {
                // Both are set, so that a stored user does not count as edited.
                user.SECIM = user.SecimOrg = true;
                user.YetkiVerenKullanici = row["KAYITYAPANKUL"].AsString();
                user.YetkiTarihi = row["KAYITTARIHI"].AsDateTime();
            }
        }
    }
    // What was read, for Edited and for the decisions made in writing.
    stateAsRead_ = KilitDurumu;
    operationAsRead_ = KilitlenecekIslem;
}

bool TBelgeKilitlemeAyarlarEngine::Edited() const
{
    return KilitDurumu != stateAsRead_ || KilitlenecekIslem != operationAsRead_ ||
           std::ranges::any_of(KullaniciListesi, &TYetkiliKullanici::Edited);
}

void TBelgeKilitlemeAyarlarEngine::LockOrUnLockData()
{
    if (KilitDurumu == bkdKilitliDegil) {
        // Listeners hear of an unlock only when a row was really deleted.
        if (Execute("DELETE FROM LOCKEDDATAMAS WHERE " + ofDocument, Key()) > 0)
            OnLockUnlockData(false);
        return;
    }
    // Master and users are written in one transaction, so that no lock is stored with half its
    // users.
    Transaction transaction;
    const int master = WriteMaster();
    // A system lock laid over an existing one leaves its users alone. Where the document was read
    // as unlocked, users found under the master row are deleted.
    if (KilitDurumu != bkdSystem)
        WriteUsers(master);
    else if (stateAsRead_ == bkdKilitliDegil)
        Execute("DELETE FROM LOCKEDDATAYETKILILER WHERE LOCKEDDATAMAS_ID = :kilit", {{"kilit", master}});
    transaction.Commit();
    // Reached only after the commit; an exception before it means that nobody is told.
    OnLockUnlockData(true);
}

int TBelgeKilitlemeAyarlarEngine::WriteMaster()
{
    // The conflict clause turns a second lock of the same document into an update and needs a
    // unique key over the three columns. RETURNING gives the row's number in both cases. An update
    // fills the DUZELTME columns and leaves the original creator and date.
    return SelectValue(R"(
        INSERT INTO TBLLOCKEDDATAMAS (MODUL_NO, PROGRAM_NO, KEYDATA, KILIT_DURUMU, KILITLENECEK_ISLEM, USERID, ACIKLAMA,
                                      KAYITYAPANKUL, KAYITTARIHI)
        VALUES (:modul, :program, :anahtar, :durum, :islem, :kullanici, :aciklama, :ad, :simdi)
        ON CONFLICT (MODUL_NO, PROGRAM_NO, KEYDATA) DO UPDATE
        SET KILIT_DURUMU = :durum, KILITLENECEK_ISLEM = :islem, USERID = :kullanici, ACIKLAMA = :aciklama,
            DUZELTMEYAPANKUL = :ad, DUZELTMETARIHI = :simdi
        RETURNING INCKEYNO)",
                       {{"modul", module_},
                        {"program", program_},
                        {"anahtar", keyData_},
                        {"durum", int(KilitDurumu)},
                        {"islem", int(KilitlenecekIslem)},
                        {"kullanici", KilitDurumu == bkdSystem ? systemUser : Session().GetKullaniciNo()},
                        {"aciklama", Aciklama},
                        {"ad", Session().GetKullaniciAdi()},
                        {"simdi", Now()}})
        .AsInteger();
}

// Compares two sets and writes only the difference. With 1, 2 and 9 stored, 1 the current user, 2
// unmarked, 3 marked and 9 not in the list, a choice of users gives 1, 3 and 9: 2 is deleted, 3
// inserted and 9 left as it was.
void TBelgeKilitlemeAyarlarEngine::WriteUsers(int master)
{
    const bool chosen = KilitDurumu == bkdSeciliKullanicilaraAcik;
    // A choice among this branch's users leaves alone those whom it could not show.
    QList<Variant> stored = SelectValues(
        "SELECT YETKILI_KULLANICI_NO FROM LOCKEDDATAYETKILILER WHERE LOCKEDDATAMAS_ID = :kilit", {{"kilit", master}});
    QSet<int> before;
    for (const Variant& number : stored)
        before += number.AsInteger();
    // Starting from the stored users makes sense only for a choice over an existing lock. In other
    // cases the set starts empty, and users not added below are removed.
    QSet<int> after = chosen && stateAsRead_ != bkdKilitliDegil ? before : QSet<int>();

    for (TYetkiliKullanici& user : KullaniciListesi) {
        const bool me = user.KULLANICI_NO == Session().GetKullaniciNo();
        // Locked for everybody leaves nobody; a choice leaves the marked users and always the
        // current one; other states leave only the current user. The result goes back into the
        // list.
        user.SECIM = KilitDurumu != bkdTumKullanicilardaKilitli && (me || (chosen && user.SECIM));
        if (user.SECIM)
            after += user.KULLANICI_NO;
        else
            after -= user.KULLANICI_NO;
    }
    // Users in both sets are not touched, so their rows keep who gave the right and when.
    for (const int number : before - after)
        Execute("DELETE FROM LOCKEDDATAYETKILILER WHERE LOCKEDDATAMAS_ID = :kilit AND YETKILI_KULLANICI_NO = :no",
                {{"kilit", master}, {"no", number}});
    for (const int number : after - before)
        InsertRow("TBLLOCKEDDATAYETKILILER", {{"LOCKEDDATAMAS_ID", master},
                                              {"YETKILI_KULLANICI_NO", number},
                                              {"KAYITYAPANKUL", Session().GetKullaniciAdi()},
                                              {"KAYITTARIHI", Now()}});
}

bool TBelgeKilitlemeAyarlarEngine::KontrolBelge(const QString& condition, const Params& params) const
{
    // The condition is the caller's reason to ask; without one the statement would not parse.
    if (condition.trimmed().isEmpty())
        throw std::invalid_argument("Belge denetimi için bir koşul gerekir.");
    const QStringList values = keyData_.isEmpty() ? QStringList() : StrToKeyValues(keyData_);
    const DbRow mapping =
        SelectRow("SELECT * FROM TBLLOCKEDDATA_MAPPING WHERE MODUL_NO = :modul AND PROGRAM_NO = :program",
                  {{"modul", module_}, {"program", program_}});
    // Without a key or a mapping no document can be found, and the answer is false without a
    // query.
    if (values.isEmpty() || !mapping)
        return false;

    // The mapping's columns run from COLUMN1 to COLUMN6; further key parts are not compared.
    constexpr int keyColumns = 6;
    // The brackets keep an OR in the condition from bypassing the key comparisons added after it.
    QString statement = "SELECT 1 FROM " + Identifier(mapping["TABLENAME"]) + " WHERE (" + condition + ")";
    // Part 0 belongs to COLUMN1, part 1 to COLUMN2. A part whose column is not mapped is skipped,
    // and an empty part matches both NULL and an empty text.
    for (int index = 0; index < values.size() && index < keyColumns; ++index) {
        const Variant column = mapping[QString("COLUMN%1").arg(index + 1)];
        if (column.IsEmpty())
            continue;
        // A literal takes the column's type, so that "03" finds month 3.
        if (values[index].isEmpty())
            statement += " AND COALESCE(CAST(" + Identifier(column) + " AS varchar), '') = ''";
        else
            statement += " AND " + Identifier(column) + " = " + SQLQuotedStr(values[index]);
    }
    return Exists(statement, params);
}

bool TBelgeKilitlemeAyarlarEngine::KontrolKullaniciExists(const QString& userName) const
{
    return std::ranges::any_of(KullaniciListesi,
                               [&](const TKullanP& user) { return DBSameText(user.KULLANICI_ISIM, userName); });
}

void TBelgeKilitlemeAyarlarEngine::PrepareKullaniciSecimList(const QStringList& userNames)
{
    // Sets the whole choice anew: users not named lose their mark, even the current one, whom
    // WriteUsers adds again unless everybody is locked out.
    for (TYetkiliKullanici& user : KullaniciListesi)
        user.SECIM =
            std::ranges::any_of(userNames, [&](const QString& name) { return DBSameText(user.KULLANICI_ISIM, name); });
}

void VarsayilanBelgeKilitKoy(const QString& keyData, int module, int program)
{
    if (!GetPrgParamBool("GENEL", "BELGE_KILIT_VARSAYILAN_KILITKOY"))
        return;
    // The parameter is read once as a switch and once as text. A text with an underscore is a list
    // such as "3_12,5_7" and limits the lock to those programs; without one there is no limit.
    const QString programs = GetCustomParamValue("GENEL", "BELGE_KILIT_VARSAYILAN_KILITKOY");
    if (programs.contains(u'_') && !ListsProgram(programs, module, program))
        return;
    // The constructor takes the program before the module, the reverse of this function. A lock
    // that the document already has is overwritten and left open to the current user only.
    TBelgeKilitlemeAyarlarEngine lock(keyData, true, program, module);
    lock.KilitDurumu = bkdSadeceBanaAcik;
    lock.KilitlenecekIslem = bkiTumu;
    lock.LockOrUnLockData();
}

// Does nothing when there is no lock, and does not call OnLockUnlockData.
void DeleteLockedDataRow(int module, int program, const QString& keyData)
{
    Execute("DELETE FROM LOCKEDDATAMAS WHERE " + ofDocument,
            {{"modul", module}, {"program", program}, {"anahtar", keyData}});
}

// KontrolBelge pairs the parts of this key with COLUMN1 onwards, so the order that the window
// gives has to match the mapping.
QString DocumentKey(TBasisKovForm& window)
{
    const TLogLinkDataArray values = window.GetLogKeyData();
    return KeyValuesToStr(QList<Variant>(values.begin(), values.end()));
}

void DeleteLockedDataInfo(TBasisKovForm& window)
{
    // The key is taken from the window as it stands now, so call this while it still holds the
    // document.
    DeleteLockedDataRow(window.KovMdlNo(), window.KovPrgNo(), DocumentKey(window));
}

} // namespace tavelmor
