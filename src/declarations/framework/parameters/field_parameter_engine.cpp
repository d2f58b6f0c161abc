/*
 * Stores, reads and computes the definitions that give a declaration's fields and grid cells their
 * values. KayitGetir hands out a copy of a definition, from the thread's current run when one is
 * alive and from the database otherwise, and DegerHesapla turns it into text by its kind. Kaydet
 * and Sil write as one unit and then make the run forget that declaration, so the next read sees
 * what was stored. PrepareParameters works out the account-code values on one snapshot, and a run
 * built from its result answers from them. Runs nest through a thread-local pointer, so they must
 * end in the reverse order of their making.
 */
#include "declarations/framework/parameters/field_parameter_engine.h"

#include "core/db/snapshot_reader.h"
#include "core/db/sql.h"
#include "core/lib/conversions.h"
#include "declarations/framework/declaration_engine.h"
#include "declarations/framework/declaration_source.h"
#include "declarations/framework/parameters/declaration_balances.h"
#include "declarations/framework/parameters/parameter_macros.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/widgets/component.h"

#include <QHash>

namespace tavelmor {

namespace msg {
constexpr Message DegerTipineUymuyor{3187};
constexpr Message SorguKolonSayisiUymuyor{3188};
constexpr Message SorguKolonTipiUymuyor{3189};
constexpr Message SorguYalnizcaOkur{3197};
constexpr Message SorguSirketDisinaErisemez{14985};
constexpr Message SorguHatali{1692};
constexpr Message TanimBaskasiDegistirdi{15064};
constexpr Message BaskasiTasidi{15063};
} // namespace msg

namespace {

/// An empty text is stored as NULL.
Variant TextOrNull(const QString& text)
{
    return text.isEmpty() ? Variant() : Variant(text);
}

// The innermost run of this thread. Being thread-local, a run made on a preparing thread is not
// seen by the window's thread, and the pointer needs no lock.
thread_local FieldParameterRun* currentRun = nullptr;

/// One statement reads a declaration's definitions, or one field's, with their lines and the lines' account names.
QHash<QString, TBynParamTanim> ReadDefinitions(ComponentOwner* form, const QString& beyannameNo, const QString* alanAdi)
{
    Params params{{"no", beyannameNo}};
    // The left joins keep a definition without lines, as one row with a null TRA_ID, and a line
    // whose code is not in the chart, with a null account name. A definition with several lines
    // comes back as several rows that repeat its own columns.
    QString sql = R"(SELECT MAS.INCKEYNO, MAS.ALANADI, MAS.TANIMTIPI, MAS.DEGER, MAS.DATA, MAS.ACIKLAMA,
                            TRA.INCKEYNO AS TRA_ID, TRA.HESAPKODU, TRA.DONEMI, TRA.BAKIYETIPI, PLN.HS_ADI
                     FROM BEYANNAMEPRMTANIM MAS
                     LEFT JOIN BEYANNAMEPRMTANIMTRA TRA ON TRA.TANIM_ID = MAS.INCKEYNO
                     LEFT JOIN MUPLAN PLN ON PLN.HESAP_KODU = TRA.HESAPKODU
                     WHERE MAS.BEYANNAMENO = :no)";
    // A null pointer asks for the whole declaration, which is what a run keeps; a field name
    // narrows the reading to that field.
    if (alanAdi) {
        sql += " AND MAS.ALANADI = :alan";
        params << Param{"alan", *alanAdi};
    }
    sql += " ORDER BY MAS.INCKEYNO, TRA.INCKEYNO";

    QHash<QString, TBynParamTanim> definitions;
    for (const DbRow& row : Select(sql, params)) {
        const QString field = row["ALANADI"].AsString();
        // The first row of a field creates its definition; further rows of the same field find it
        // here and can only add a line to it.
        auto found = definitions.find(field);
        if (found == definitions.end()) {
            TBynParamTanim tanim(form);
            tanim.IncKeyNo = row["INCKEYNO"].AsInt64();
            // The stored number is the enumerator's ordinal, so reordering the enumerators would
            // change the meaning of rows already stored.
            tanim.TanimTipi = static_cast<TBynTanimTip>(row["TANIMTIPI"].AsInteger());
            tanim.BeyannameNo = beyannameNo;
            tanim.AlanAdi = field;
            tanim.Deger = row["DEGER"].AsString();
            tanim.Aciklama = row["ACIKLAMA"].AsString();
            // DATA is read only for the kinds that use it. Kaydet leaves an old script or SQL in
            // the column when a definition turns into a fixed value or account codes, and that
            // leftover must not appear as its text.
            if (tanim.TanimTipi == TBynTanimTip::atScript || tanim.TanimTipi == TBynTanimTip::atSql)
                tanim.Data = row["DATA"].AsString();
            found = definitions.insert(field, tanim);
        }
        // A null TRA_ID is the row that the left join makes for a definition without lines; taken
        // as a line, it would add one with no account.
        if (found->TanimTipi != TBynTanimTip::atHesapKodu || row["TRA_ID"].IsNull())
            continue;
        found->HesapKoduList.append({.IncKeyNo = row["TRA_ID"].AsInt64(),
                                     .Tanim_Id = found->IncKeyNo,
                                     .HesapKodu = row["HESAPKODU"].AsString(),
                                     .HesapAdi = row["HS_ADI"].AsString(),
                                     .Donem = static_cast<TBynDonem>(row["DONEMI"].AsInteger()),
                                     .BakiyeTipi = static_cast<TBynBakiyeTip>(row["BAKIYETIPI"].AsInteger())});
    }
    return definitions;
}

/// Whether a fixed value reads as a value of the field's type.
bool ReadsAs(const QString& value, TPrmTanimDataType type)
{
    switch (type) {
    case TPrmTanimDataType::ptdtString: return true;
    // A whole number as it is typed: "12,0" or "1.234" is no integer. The field may be a large one (a tax number
    // has ten digits, eleven for a person), so the number is not bound to 32 bits.
    case TPrmTanimDataType::ptdtInteger: {
        bool converts = false;
        // Only the success flag matters here. An empty text or a number beyond 64 bits fails,
        // while an eleven-digit number passes.
        value.trimmed().toLongLong(&converts);
        return converts;
    }
    // As an amount is typed into a cell: a point groups thousands, so "1234.56" is no amount, which the field would
    // read as 123.456,00.
    case TPrmTanimDataType::ptdtDouble:
        return ParseNumber(value.trimmed()).has_value() && PointsGroupThousands(value.trimmed());
    case TPrmTanimDataType::ptdtDate: return ParseDate(value.trimmed()).isValid();
    case TPrmTanimDataType::ptdtDateTime: return ParseDateTime(value.trimmed()).isValid();
    case TPrmTanimDataType::ptdtTime: return ParseTime(value.trimmed()).isValid();
    }
    return false;
}

// Used for the text of the column warning only; ColumnFits decides by the type itself.
QString FieldTypeName(TFieldType type)
{
    switch (type) {
    case ftString: return "String";
    case ftSmallint: return "SmallInt";
    case ftInteger: return "Integer";
    case ftWord: return "Word";
    case ftBoolean: return "Boolean";
    case ftFloat: return "Float";
    case ftCurrency: return "Currency";
    case ftBCD: return "BCD";
    case ftDate: return "Date";
    case ftTime: return "Time";
    case ftDateTime: return "DateTime";
    case ftBytes: return "Bytes";
    case ftAutoInc: return "AutoInc";
    case ftBlob: return "Blob";
    case ftMemo: return "Memo";
    case ftWideString: return "WideString";
    case ftLargeint: return "LargeInt";
    case ftTimeStamp: return "TimeStamp";
    case ftFMTBcd: return "FMTBcd";
    case ftWideMemo: return "WideMemo";
    case ftByte: return "Byte";
    default: return "Unknown";
    }
}

/// Whether a result column of this type can fill a column of the named value type.
bool ColumnFits(const QString& valueType, TFieldType type)
{
    if (valueType == "String" || valueType == "WideString" || valueType == "Boolean")
        return IsTextFieldType(type) || IsBinaryFieldType(type) || type == ftTimeStamp;
    if (valueType == "Integer" || valueType == "LargeInt" || valueType == "SmallInt" || valueType == "Word")
        return IsIntegerFieldType(type);
    if (valueType == "Float" || valueType == "Currency")
        return IsNumericFieldType(type);
    if (valueType == "DateTime")
        return IsDateFieldType(type);
    // A value type that none of the tests above names puts no demand on the result column.
    return true;
}

// Adds the balances with their signs, whatever period and balance kind each line has; the sign is
// dropped by DegerHesapla after the summing. Lines of 500 and -800 total -300 and so give 300, not
// 1300. A line with a blank code is passed over, and a definition without lines totals 0.
Decimal AccountLinesTotal(const TBynParamTanim& tanim, DeclarationBalances& balances)
{
    Decimal total = 0;
    for (const TBynParamTanimTra& line : tanim.HesapKoduList) {
        if (!line.HesapKodu.trimmed().isEmpty())
            total += balances.HesapBakiyeGetir(tanim.BeyannameNo, line.HesapKodu, line.Donem, line.BakiyeTipi);
    }
    return total;
}

/// A field or a cell is named as the version that its window shows names it, a cell by its column's place: stored for
/// a declaration that another station has moved to another family or version since, it would stand for another one.
void HoldVersionShown(const TBynParamTanim& tanim)
{
    const auto* source = dynamic_cast<const DeclarationSource*>(tanim.Form);
    // The check concerns only a definition opened from a form that shows the same declaration; one
    // without such a form, or for another number, passes unchecked.
    if (!source || source->BeyannameBaseData().BeyannameNo != tanim.BeyannameNo)
        return;
    const TBeyannameBaseData& shown = source->BeyannameBaseData();
    // Number, type and version must all match the stored row, so a declaration that was deleted
    // meanwhile raises the warning too.
    if (!Exists("SELECT 1 FROM TBLBEYANNAME WHERE BEYANNAMENO = :no AND BEYANNAMETIPI = :tipi AND SURUM = :surum",
                {{"no", tanim.BeyannameNo}, {"tipi", int(shown.BeyannameTipi)}, {"surum", shown.Surum}}))
        RaiseWarning(msg::BaskasiTasidi.Format(tanim.BeyannameNo));
}

} // namespace

// Inside a run the first request reads the whole declaration and later ones are answered from
// memory; outside one only this field is read. The caller owns the copy it gets, so changing it
// does not change what the run keeps.
std::unique_ptr<TBynParamTanim> TBynParamTanimEngine::KayitGetir(ComponentOwner* form, const QString& beyannameNo,
                                                                 const QString& alanAdi) const
{
    if (FieldParameterRun* run = FieldParameterRun::Current()) {
        const auto& definitions = run->Definitions(beyannameNo);
        const auto found = definitions.find(alanAdi);
        if (found == definitions.end())
            return nullptr;
        auto tanim = std::make_unique<TBynParamTanim>(*found);
        // The run reads its definitions without a form, so the copy takes the caller's;
        // DegerHesapla resolves macros against it.
        tanim->Form = form;
        return tanim;
    }
    QHash<QString, TBynParamTanim> definitions = ReadDefinitions(form, beyannameNo, &alanAdi);
    if (definitions.isEmpty())
        return nullptr;
    return std::make_unique<TBynParamTanim>(definitions.begin().value());
}

bool TBynParamTanimEngine::Kaydet(TBynParamTanim& tanim) const
{
    // Decides whether the stored DATA is overwritten. An SQL definition saved again as a fixed
    // value keeps its SQL in the column, because :metinli is then false; DEGER, by contrast,
    // becomes NULL for every kind but the fixed value.
    const bool hasText = tanim.TanimTipi == TBynTanimTip::atScript || tanim.TanimTipi == TBynTanimTip::atSql;
    qint64 key = 0;
    // The keys are given to a copy, and the caller's definition takes them only after the whole
    // unit has succeeded. If an insert raises, the caller still holds its former keys.
    QList<TBynParamTanimTra> lines = tanim.HesapKoduList;
    AsOneUnit([&] {
        HoldParametersOf(tanim.BeyannameNo);
        // Checked within the same unit as the writes and ahead of them, so that its warning leaves
        // nothing stored.
        HoldVersionShown(tanim);
        // A field has one definition: a second save, from this window or another, changes the stored one.
        key =
            SelectValue(R"(INSERT INTO TBLBEYANNAMEPRMTANIM (BEYANNAMENO, ALANADI, TANIMTIPI, DEGER, DATA, ACIKLAMA)
                                      VALUES (:no, :alan, :tip, :deger, :data, :aciklama)
                                      ON CONFLICT (BEYANNAMENO, ALANADI) DO UPDATE SET
                                          TANIMTIPI = EXCLUDED.TANIMTIPI, DEGER = EXCLUDED.DEGER,
                                          DATA = CASE WHEN :metinli THEN EXCLUDED.DATA ELSE TBLBEYANNAMEPRMTANIM.DATA END,
                                          ACIKLAMA = EXCLUDED.ACIKLAMA
                                      RETURNING INCKEYNO)",
                        {{"no", tanim.BeyannameNo},
                         {"alan", tanim.AlanAdi},
                         {"tip", static_cast<int>(tanim.TanimTipi)},
                         {"deger", TextOrNull(tanim.TanimTipi == TBynTanimTip::atSabitDeger ? tanim.Deger : QString())},
                         {"data", hasText ? TextOrNull(tanim.Data) : Variant()},
                         {"metinli", hasText},
                         {"aciklama", TextOrNull(tanim.Aciklama)}})
                .AsInt64();
        // A definition that changed its kind keeps no lines.
        Execute("DELETE FROM TBLBEYANNAMEPRMTANIMTRA WHERE TANIM_ID = :id", {{"id", key}});
        // The old lines were just deleted, so each line is inserted anew and gets a new key even
        // when the user changed nothing in it. A line key remembered from before the save no
        // longer finds a row.
        if (tanim.TanimTipi == TBynTanimTip::atHesapKodu) {
            for (TBynParamTanimTra& line : lines) {
                line.Tanim_Id = key;
                line.IncKeyNo =
                    SelectValue(R"(INSERT INTO TBLBEYANNAMEPRMTANIMTRA (TANIM_ID, HESAPKODU, DONEMI, BAKIYETIPI)
                                   VALUES (:id, :kod, :donem, :tip) RETURNING INCKEYNO)",
                                {{"id", key},
                                 {"kod", line.HesapKodu},
                                 {"donem", static_cast<int>(line.Donem)},
                                 {"tip", static_cast<int>(line.BakiyeTipi)}})
                        .AsInt64();
            }
        }
    });
    tanim.IncKeyNo = key;
    // For the other kinds the caller's list stays as it was in memory, though none of its lines is
    // stored.
    if (tanim.TanimTipi == TBynTanimTip::atHesapKodu)
        tanim.HesapKoduList = lines;
    // An update keeps the definition's key, and prepared values are found by that key; without
    // this the run would go on returning the value of the definition as it was before.
    if (FieldParameterRun* run = FieldParameterRun::Current())
        run->Forget(tanim.BeyannameNo);
    return true;
}

bool TBynParamTanimEngine::Sil(TBynParamTanim& tanim) const
{
    // The row is deleted by key, not by field name. When no row has that key, the outcome depends
    // on the field: if it has another definition the warning is raised, and if it has none the
    // definition is already gone and the call succeeds.
    AsOneUnit([&] {
        HoldParametersOf(tanim.BeyannameNo);
        // A copy of another declaration's parameters gives the field a definition under another key since the window
        // read it: that one the user has not seen, and it stays.
        if (Execute("DELETE FROM TBLBEYANNAMEPRMTANIM WHERE INCKEYNO = :id", {{"id", tanim.IncKeyNo}}) == 0 &&
            Exists("SELECT 1 FROM TBLBEYANNAMEPRMTANIM WHERE BEYANNAMENO = :no AND ALANADI = :alan",
                   {{"no", tanim.BeyannameNo}, {"alan", tanim.AlanAdi}}))
            RaiseWarning(msg::TanimBaskasiDegistirdi);
    });
    if (FieldParameterRun* run = FieldParameterRun::Current())
        run->Forget(tanim.BeyannameNo);
    return true;
}

QString TBynParamTanimEngine::DegerHesapla(TBynParamTanim& tanim) const
{
    switch (tanim.TanimTipi) {
    case TBynTanimTip::atSabitDeger: return tanim.Deger;
    case TBynTanimTip::atScript:
        // Lets the window finish what it holds back before the macros read its fields; otherwise
        // they could pick up figures from before this fill. Fixed values and account codes do not
        // read the window and skip this.
        if (FieldParameterRun* run = FieldParameterRun::Current(); run && run->BeforeFormRead)
            run->BeforeFormRead();
        MakrolariCoz(tanim.Data, MacroMode::Script, tanim.Form);
        // This raises, so control does not run on into the account-code case.
        RaiseUnavailable(TanimTipMesaji(TBynTanimTip::atScript));
    case TBynTanimTip::atHesapKodu: {
        Decimal total;
        if (FieldParameterRun* run = FieldParameterRun::Current()) {
            // A prepared value spares the reading of balances. Without one, the run's balances are
            // shared among its definitions, and outside a run they are made for this one call.
            if (std::optional<QString> prepared = run->PreparedValue(tanim))
                return *prepared;
            total = AccountLinesTotal(tanim, run->Balances());
        } else {
            DeclarationBalances balances;
            total = AccountLinesTotal(tanim, balances);
        }
        return FormatPlain(total.Abs());
    }
    case TBynTanimTip::atSql: {
        // The user's own statement, run as theirs: one query, read only, and never committed.
        if (FieldParameterRun* run = FieldParameterRun::Current(); run && run->BeforeFormRead)
            run->BeforeFormRead();
        const QString sql = MakrolariCoz(tanim.Data, MacroMode::Sql, tanim.Form);
        try {
            tanim.DegerHesapSonucu = SelectReadOnly(sql);
        } catch (const EKovDataBaseError& error) {
            // The server refused to let it write, or to reach what the session may not read: each is told as it is.
            if (error.Failure.State == "25006")
                RaiseWarning(msg::SorguYalnizcaOkur);
            if (error.Failure.State == "42501")
                RaiseWarning(msg::SorguSirketDisinaErisemez);
            // A lost connection says nothing about the user's statement, so it is passed on
            // unchanged rather than told as an error in the SQL.
            if (dynamic_cast<const EConnectionError*>(&error))
                throw;
            // The user's typing, told with the server's reason and what to do, as a warning that stops the run.
            RaiseWarning(Caption(error.Message + "\n" + msg::SorguHatali.Text(), msg::SorguHatali));
        }
        // A query that finds no row gives an empty text, not an error.
        const DbRow first = tanim.DegerHesapSonucu[0];
        return first && first.Columns().Count() > 0 ? first[0].AsString() : QString();
    }
    }
    // A stored ordinal outside the four kinds ends here and gives an empty value.
    return {};
}

// False means that something is missing and comes without a message; a value or a query that is
// present but does not fit raises a warning instead.
bool TBynParamTanimEngine::TanimValidation(TBynParamTanim& tanim, bool /*isForGrid*/, const QStringList& colDataTypes,
                                           TPrmTanimDataType prmTanimDataType) const
{
    switch (tanim.TanimTipi) {
    case TBynTanimTip::atSabitDeger:
        // The type is tested before emptiness: an empty value for an integer field raises the
        // warning, while for a text field it passes this test and is turned down by the return
        // below.
        if (!ReadsAs(tanim.Deger, prmTanimDataType))
            RaiseWarning(msg::DegerTipineUymuyor);
        return !tanim.Deger.isEmpty();
    // The search heeds case, so a script that only mentions "result" does not count.
    case TBynTanimTip::atScript: return !tanim.Data.isEmpty() && tanim.Data.contains("RESULT");
    case TBynTanimTip::atHesapKodu: return !tanim.HesapKoduList.isEmpty();
    case TBynTanimTip::atSql: {
        if (tanim.Data.isEmpty())
            return false;
        // The query is really run, because its columns are known only from its result; the
        // returned value is not needed. Validation can therefore raise whatever the computation
        // raises, and needs the form for the macros.
        DegerHesapla(tanim);
        const DbColumns& columns = tanim.DegerHesapSonucu.Columns();
        // Equal counts are also what lets the loop below index colDataTypes by the query's columns
        // without running past its end.
        if (columns.Count() != colDataTypes.size())
            RaiseWarning(msg::SorguKolonSayisiUymuyor);
        for (int i = 0; i < columns.Count(); ++i) {
            if (!ColumnFits(colDataTypes[i], columns[i].DataType))
                RaiseWarning(
                    msg::SorguKolonTipiUymuyor.Format(i + 1, colDataTypes[i], FieldTypeName(columns[i].DataType)));
        }
        return true;
    }
    }
    return false;
}

QString TBynParamTanimEngine::GetTanimParamAciklama(const QString& beyannameNo, const QString& alanAdi) const
{
    // No form is needed, because the description is returned as stored and no macro is resolved.
    const std::unique_ptr<TBynParamTanim> tanim = KayitGetir(nullptr, beyannameNo, alanAdi);
    return tanim ? tanim->Aciklama : QString();
}

PreparedParameters PrepareParameters(const QString& beyannameNo, const std::function<void()>& between)
{
    PreparedParameters prepared{.beyannameNo = beyannameNo};
    // Each period's balances are read apart: a line that another station dates into another period meanwhile would
    // count in both of them, or in neither.
    ReadOnOneSnapshot([&] {
        // Made inside the snapshot so that its reads belong to it. While it lives it is this
        // thread's current run, so the engine calls below share its balances.
        FieldParameterRun run;
        prepared.definitions = run.Definitions(beyannameNo);
        const TBynParamTanimEngine engine;
        for (const TBynParamTanim& definition : std::as_const(prepared.definitions)) {
            if (definition.TanimTipi != TBynTanimTip::atHesapKodu)
                continue;
            // If this raises, the loop ends before the next definition is worked out and nothing
            // is returned.
            between();
            // DegerHesapla takes a definition it may change, so it works on a copy and the
            // prepared definitions stay as they were read.
            TBynParamTanim tanim = definition;
            prepared.values.insert(tanim.IncKeyNo, engine.DegerHesapla(tanim));
        }
    });
    return prepared;
}

// Remembers the outer run before taking its place. An inner run begins with its own balances and
// definitions and takes over none of the outer one's.
FieldParameterRun::FieldParameterRun() : previous_(currentRun), balances_(std::make_unique<DeclarationBalances>())
{
    currentRun = this;
}

FieldParameterRun::FieldParameterRun(PreparedParameters prepared) : FieldParameterRun()
{
    // The definitions are copied before the move below, which may leave the argument empty. A
    // declaration without definitions gets an entry too, so it is not read again.
    definitions_.insert(prepared.beyannameNo, prepared.definitions);
    prepared_ = std::move(prepared);
}

FieldParameterRun::~FieldParameterRun()
{
    // The pointer belongs to the thread, so a run must be destroyed on the thread that made it.
    currentRun = previous_;
}

FieldParameterRun* FieldParameterRun::Current()
{
    return currentRun;
}

DeclarationBalances& FieldParameterRun::Balances()
{
    return *balances_;
}

// An empty result is kept as well, so a declaration without definitions is read once. The
// reference points into definitions_ and must not be held across Forget or the reading of another
// declaration; KayitGetir copies from it at once.
const QHash<QString, TBynParamTanim>& FieldParameterRun::Definitions(const QString& beyannameNo)
{
    auto found = definitions_.find(beyannameNo);
    if (found == definitions_.end())
        found = definitions_.insert(beyannameNo, ReadDefinitions(nullptr, beyannameNo, nullptr));
    return *found;
}

void FieldParameterRun::Forget(const QString& beyannameNo)
{
    // All prepared values of the declaration go, not just the changed field's, and are worked out
    // again when asked for. The balances stay, as storing a definition does not alter them.
    definitions_.remove(beyannameNo);
    if (prepared_.beyannameNo == beyannameNo)
        prepared_ = {};
}

std::optional<QString> FieldParameterRun::PreparedValue(const TBynParamTanim& tanim) const
{
    // A run that was given nothing prepared has an empty number here, which a definition with an
    // empty number would match; the second test keeps that from counting as prepared.
    if (tanim.BeyannameNo != prepared_.beyannameNo || prepared_.beyannameNo.isEmpty())
        return std::nullopt;
    const auto found = prepared_.values.find(tanim.IncKeyNo);
    if (found == prepared_.values.end())
        return std::nullopt;
    return *found;
}

bool FieldParameterRun::FirstNotice(const Message& message)
{
    // The notices live as long as the run, so a new run gives the same notice again.
    if (notices_.contains(message))
        return false;
    notices_ << message;
    return true;
}

} // namespace tavelmor
