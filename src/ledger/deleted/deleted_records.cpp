/*
 * Holds the deleted records of a module in memory and matches them with the tables
 * SILINENKAYITLAR, for the records, and SILINENKAYITLAR_BELGETIPI, for each program's settings.
 * The engine loads the active programs when it is created; DeleteOldSilinenKayitlar then clears
 * out expired rows, and PrepareSilinenKayitlar hands the remaining ones to their programs' lists.
 * Column descriptions and the engine's callbacks must be in place before that last step, which
 * uses both. Each list owns its records and has at most one selected, which the records and the
 * list keep in step through UpdateSelected.
 */
#include "ledger/deleted/deleted_records.h"

#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "core/lib/text_helpers.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "platform/turkish_text.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Secim{-6140};
constexpr Message SilenKullanici{-6141};
constexpr Message SilinmeTarihi{-6142};
constexpr Message Anahtar{-580};
} // namespace msg

// In milliseconds, either way: 10:00:00.900 matches 10:00:00, but 10:00:01.001 does not. A time
// that lost its fraction on the way through text is thus still found.
constexpr qint64 kSameMoment = 1000;

/// Records are listed by everybody, or only by whoever deleted them; with no settings row by nobody.
constexpr const char* kUserCondition = R"(EXISTS (SELECT 1 FROM SILINENKAYITLARPARAM P
                                                  WHERE P.SADECE_SILEN_KUL_ISL_YAP = 'H' OR SK.KAYITYAPANKUL = :kullanici))";

// The separator keeps pairs apart that would otherwise run together: module 1 with program 12
// gives 1#12, module 11 with program 2 gives 11#2.
QString KeyOf(int module, int program)
{
    return QString("%1#%2").arg(module).arg(program);
}

/// The moment before which a program's records are no longer listed.
QDateTime ListedSince(const TSilinenBelgeDesteklenenBelge& program)
{
    // With a limit of 30 this is the same time of day 30 days ago; with 0 it is the present
    // moment, which leaves out all that was deleted up to now.
    return Now().addDays(-program.GunLimiti());
}

QString UserName()
{
    // Compared with KAYITYAPANKUL in the user condition, so a longer name matches only rows that
    // hold its first 12 characters.
    return Session().GetKullaniciAdi().left(12);
}

} // namespace

// Built once, on the first call. The names are the ones GetPropValue answers to, and the KEY and
// INFOCOLUMN names are also the table's column names, so a new property needs its branch there as
// well.
const std::vector<DeletedRecordProperty>& DeletedRecordProperties()
{
    static const std::vector<DeletedRecordProperty> properties = [] {
        std::vector<DeletedRecordProperty> all{
            {"Secim", 0, msg::Secim, false, true, CellType::Check, 50},
            {"SilenKullanici", 10, msg::SilenKullanici, false, false, CellType::Auto, 100},
            {"SilinmeTarihi", 20, msg::SilinmeTarihi, false, false, CellType::Date, 140},
        };
        // The place numbers run on from one loop to the next: KEY1 to KEY6 get 30 to 80,
        // INFOCOLUMN1 to INFOCOLUMN6 get 90 to 140.
        for (int i = 0; i < 6; ++i)
            all.push_back({QString("KEY%1").arg(i + 1), 30 + 10 * i, msg::Anahtar, true, false, CellType::Auto, 100});
        for (int i = 0; i < 6; ++i)
            all.push_back(
                {QString("INFOCOLUMN%1").arg(i + 1), 90 + 10 * i, msg::Anahtar, true, false, CellType::Auto, 100});
        return all;
    }();
    return properties;
}

// The list is told first, so that it can clear the record ticked before; the callback comes last
// and sees the new selection. Passing false leaves the list with nothing selected.
void TSilinenKayit::SetSecim(bool chosen)
{
    owner_.UpdateSelected(chosen ? this : nullptr);
    secim_ = chosen;
    if (OnSecimChanged)
        OnSecimChanged();
}

// Gives any property as text, whatever the case of the name; an unknown name gives an empty
// string, the same as an empty value.
QString TSilinenKayit::GetPropValue(const QString& name) const
{
    const QString upper = AsciiUpper(name);
    if (upper == "INCKEYNO")
        return QString::number(Inckeyno);
    if (upper == "SECIM")
        return secim_ ? "True" : "False";
    if (upper == "SILENKULLANICI")
        return SilenKullanici;
    if (upper == "SILINMETARIHI")
        return SilinmeTarihi.toString(Qt::ISODate);
    for (int i = 0; i < 6; ++i) {
        if (upper == QString("KEY%1").arg(i + 1))
            return KEY[i];
        if (upper == QString("INFOCOLUMN%1").arg(i + 1))
            return INFOCOLUMN[i];
    }
    return {};
}

// A record without a database number is left alone, and no callback is made. The row is deleted
// first, so if that throws, the list still holds the record.
void TSilinenKayit::DeleteSilinenKayit()
{
    if (Inckeyno <= 0)
        return;
    Execute("DELETE FROM SILINENKAYITLAR WHERE INCKEYNO = :no", {{"no", Inckeyno}});
    // Copied to a local because Remove destroys this object and its members; nothing after that
    // call may touch a member.
    const Event deleted = OnDeleted;
    owner_.UpdateSelected(nullptr);
    owner_.Remove(*this); // frees this record
    if (deleted)
        deleted();
}

TSilinenKayit& TSilinenKayitList::Add()
{
    // Items holds pointers, so a record keeps its address when the vector grows, and references to
    // it and selected_ stay valid.
    return *Items.emplace_back(std::make_unique<TSilinenKayit>(*this));
}

void TSilinenKayitList::UpdateSelected(TSilinenKayit* record)
{
    // A record that is ticked again is not cleared, only a different one.
    if (selected_ && selected_ != record)
        selected_->ClearSecim();
    selected_ = record;
}

// Returns the first record, in list order, whose properties all equal the given keys and whose
// deletion time fits. Only the keys passed in are trimmed, not the record's values.
TSilinenKayit* TSilinenKayitList::GetSilinenKayit(const QList<std::pair<QString, QString>>& keys,
                                                  const QDateTime& deleted) const
{
    // With no keys the comparison below would hold for every record and return one at random
    // choice of the time alone.
    if (keys.isEmpty())
        return nullptr;
    // A missing or invalid time, or the date 1 January 1900, means that the keys alone decide.
    const bool anyMoment = !deleted.isValid() || deleted.date() == QDate(1900, 1, 1);
    for (const auto& record : Items) {
        const bool same = std::ranges::all_of(keys, [&](const auto& key) {
            return record->GetPropValue(key.first) == TrimBlanksAndControls(key.second);
        });
        if (same && (anyMoment || std::abs(record->SilinmeTarihi.msecsTo(deleted)) <= kSameMoment))
            return record.get();
    }
    return nullptr;
}

void TSilinenKayitList::Remove(TSilinenKayit& record)
{
    if (selected_ == &record)
        selected_ = nullptr;
    std::erase_if(Items, [&](const auto& item) { return item.get() == &record; });
}

void TSilinenBelgeColumnInfoList::Add(TSilinenBelgeColumnInfo info)
{
    auto& added = items_.emplace_back(std::make_unique<TSilinenBelgeColumnInfo>(std::move(info)));
    // The index points at the object on the heap, which does not move when items_ grows. It keeps
    // the name given here, even if the description's Name is changed later.
    byName_.insert(AsciiUpper(added->Name), added.get());
}

TSilinenBelgeColumnInfo* TSilinenBelgeColumnInfoList::GetSilinenBelgeColumnInfo(const QString& name)
{
    // Null when no column has that name.
    return byName_.value(AsciiUpper(name));
}

void TSilinenBelgeDesteklenenBelge::SetAktif(bool on)
{
    // The setters mark the settings as edited; Load writes the fields directly, so freshly loaded
    // settings do not count as edited.
    aktif_ = on;
    edited_ = true;
}

void TSilinenBelgeDesteklenenBelge::SetGunLimiti(int days)
{
    gunLimiti_ = days;
    edited_ = true;
}

void TSilinenBelgeDesteklenenBelge::SetEskiKayitlarSilinsin(bool on)
{
    eskiKayitlarSilinsin_ = on;
    edited_ = true;
}

// Updates the program's settings row if there is one and inserts it otherwise, with the check and
// the write in one transaction. Yes and no are stored as E and H, which Load reads back by the
// first letter.
void TSilinenBelgeDesteklenenBelge::SaveToDB() const
{
    const Params values{{"modul", ModulNo},
                        {"program", ProgramNo},
                        {"aktif", aktif_ ? "E" : "H"},
                        {"gun", gunLimiti_},
                        {"sil", eskiKayitlarSilinsin_ ? "E" : "H"}};
    Transaction transaction;
    if (Exists("SELECT 1 FROM SILINENKAYITLAR_BELGETIPI WHERE MODUL_NO = :modul AND PROGRAM_NO = :program", values))
        Execute(R"(UPDATE SILINENKAYITLAR_BELGETIPI SET AKTIF = :aktif, GUN_LIMITI = :gun, ESKI_KAYITLAR_SILINSIN = :sil
                   WHERE MODUL_NO = :modul AND PROGRAM_NO = :program)",
                values);
    else
        Execute(
            R"(INSERT INTO SILINENKAYITLAR_BELGETIPI (MODUL_NO, PROGRAM_NO, AKTIF, GUN_LIMITI, ESKI_KAYITLAR_SILINSIN)
                   VALUES (:modul, :program, :aktif, :gun, :sil))",
            values);
    transaction.Commit();
}

// Appends the active programs of one module, or of all modules when the number is negative. The
// joins leave out a program that has no row in MODUL or PROGRAM. The caller's make decides the
// class of the objects, on which the engine's casts depend.
void TSilinenBelgeDesteklenenBelgeList::Load(
    int module, const std::function<std::unique_ptr<TSilinenBelgeDesteklenenBelge>()>& make)
{
    QString sql = "SELECT BT.*, M.MODUL_AD, P.PROGRAM_AD FROM SILINENKAYITLAR_BELGETIPI BT JOIN " +
                  GetDBTableName("KOVREL", "MODUL") + " M ON M.MODUL_NO = BT.MODUL_NO JOIN " +
                  GetDBTableName("KOVREL", "PROGRAM") +
                  " P ON P.MODUL_NO = BT.MODUL_NO AND P.PROGRAM_NO = BT.PROGRAM_NO WHERE BT.AKTIF = 'E'";
    if (module >= 0)
        sql += " AND BT.MODUL_NO = :modul";
    for (const DbRow& row : Select(sql + " ORDER BY BT.MODUL_NO, BT.PROGRAM_NO", {{"modul", module}})) {
        std::unique_ptr<TSilinenBelgeDesteklenenBelge> item = make();
        item->ModulNo = row["MODUL_NO"].AsInteger();
        item->ProgramNo = row["PROGRAM_NO"].AsInteger();
        item->ModulAdi = GetModulMesaj(row["MODUL_AD"].AsInteger(), nmKullanici);
        item->ProgramAdi = GetModulMesaj(row["PROGRAM_AD"].AsInteger(), nmKullanici);
        item->gunLimiti_ = row["GUN_LIMITI"].AsInteger();
        item->aktif_ = AsciiUpper(row["AKTIF"].AsString()).startsWith(u'E');
        item->eskiKayitlarSilinsin_ = AsciiUpper(row["ESKI_KAYITLAR_SILINSIN"].AsString()).startsWith(u'E');
        // The plain pointer is taken before the move and stays good after it, since only the
        // ownership passes to Items.
        byKey_.insert(KeyOf(item->ModulNo, item->ProgramNo), item.get());
        Items.push_back(std::move(item));
    }
}

TSilinenBelgeDesteklenenBelge* TSilinenBelgeDesteklenenBelgeList::GetDesteklenenProgram(int module, int program) const
{
    return byKey_.value(KeyOf(module, program));
}

// Removes the entry from memory only; the settings row stays. The key is dropped first, while the
// entry it is read from still exists.
void TSilinenBelgeDesteklenenBelgeList::Delete(int index)
{
    byKey_.remove(KeyOf(Items[index]->ModulNo, Items[index]->ProgramNo));
    Items.erase(Items.begin() + index);
}

TSilinenBelgelerEngine::TSilinenBelgelerEngine(int module) : module_(module)
{
    ProgramList.Load(module);
}

TSilinenBelgeDesteklenenProgram* TSilinenBelgelerEngine::Program(int index) const
{
    // The cast is unchecked, so ProgramList must have been filled with objects of this class; an
    // index out of range throws.
    return static_cast<TSilinenBelgeDesteklenenProgram*>(ProgramList.Items.at(index).get());
}

// Deletes expired rows for the programs that ask for it. The user condition applies here too:
// where only the deleter may see a record, another user's expired rows stay. Its OR sits inside
// the EXISTS, so it can follow an AND without brackets.
void TSilinenBelgelerEngine::DeleteOldSilinenKayitlar() const
{
    // Each program keeps its records for days of its own, counted back from the program's clock, which also stamps
    // them.
    Transaction transaction;
    for (const auto& program : ProgramList.Items) {
        if (!program->EskiKayitlarSilinsin())
            continue;
        Execute(QString(R"(DELETE FROM SILINENKAYITLAR WHERE INCKEYNO IN (
                               SELECT SK.INCKEYNO FROM SILINENKAYITLAR SK
                               WHERE SK.MODUL_NO = :modul AND SK.PROGRAM_NO = :program AND SK.KAYITTARIHI <= :sinir
                                 AND )") +
                    kUserCondition + ")",
                {{"modul", module_},
                 {"program", program->ProgramNo},
                 {"sinir", ListedSince(*program)},
                 {"kullanici", UserName()}});
    }
    transaction.Commit();
}

// Reads the module's rows that this user may see and adds each to the list of its program, in the
// order of INCKEYNO.
void TSilinenBelgelerEngine::PrepareSilinenKayitlar()
{
    const QString sql = QString(R"(SELECT SK.INCKEYNO, SK.PROGRAM_NO, SK.KAYITYAPANKUL, SK.KAYITTARIHI,
                                          SK.KEY1, SK.KEY2, SK.KEY3, SK.KEY4, SK.KEY5, SK.KEY6,
                                          SK.INFOCOLUMN1, SK.INFOCOLUMN2, SK.INFOCOLUMN3,
                                          SK.INFOCOLUMN4, SK.INFOCOLUMN5, SK.INFOCOLUMN6
                                   FROM SILINENKAYITLAR SK WHERE SK.MODUL_NO = :modul AND )") +
                        kUserCondition + " ORDER BY SK.INCKEYNO";
    for (const DbRow& row : Select(sql, {{"modul", module_}, {"kullanici", UserName()}})) {
        auto* program = static_cast<TSilinenBelgeDesteklenenProgram*>(
            ProgramList.GetDesteklenenProgram(module_, row["PROGRAM_NO"].AsInteger()));
        const QDateTime deleted = row["KAYITTARIHI"].AsDateTime();
        // Rows of programs that are not active, or past their limit, stay in the table but are not
        // listed. The limit itself is already too old, as in the deletion above: with 30 days, at
        // noon on 31 March, a record from noon on 1 March is left out.
        if (!program || deleted <= ListedSince(*program))
            continue;
        TSilinenKayit& record = program->SilinenKayitList.Add();
        // Done before the callback is set below, so loading does not set off a refresh for each
        // record.
        record.SetSecim(false);
        record.Inckeyno = row["INCKEYNO"].AsInteger();
        record.SilenKullanici = row["KAYITYAPANKUL"].AsString();
        record.SilinmeTarihi = deleted;
        // Columns described as dates are turned into display text here, so searches and links
        // compare that form and not the stored one. This is why the column types must be settled
        // before loading.
        const auto text = [&](const QString& column) {
            const QString value = row[column].AsString();
            const TSilinenBelgeColumnInfo* info = program->ColumnInfoList.GetSilinenBelgeColumnInfo(column);
            return info && info->ColumnType == CellType::Date ? DBDateStrToDisplayStr(value) : value;
        };
        for (int i = 0; i < 6; ++i) {
            record.KEY[i] = text(QString("KEY%1").arg(i + 1));
            record.INFOCOLUMN[i] = text(QString("INFOCOLUMN%1").arg(i + 1));
        }
        record.OnSecimChanged = OnSecimChanged;
        record.OnDeleted = OnSilinenKayitDeleted;
    }
}

} // namespace tavelmor
