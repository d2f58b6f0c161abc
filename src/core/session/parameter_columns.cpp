/*
 * Moves values from database rows into session settings. ReadColumns visits each pair of column
 * and target, ColumnReader picks the conversion from the target's type, and Assign stores the
 * result if it differs. A column that needs another rule carries a function in place of a pointer,
 * such as those from AnyCaseYes, IsOne and Colour.
 */
#include "core/session/parameter_columns.h"

#include "core/db/sql.h"
#include "core/lib/cipher.h"
#include "core/session/program_parameters.h"

namespace tavelmor {
namespace {

template <class T>
void Assign(T& setting, const T& value)
{
    if (setting != value)
        setting = value;
}

QChar FirstLetter(const Variant& value, QChar fallback)
{
    // The fallback is appended before the first character is taken, so front() has one even for an
    // empty text: "" with H gives H, while "Evet" gives E.
    return (value.AsString() + fallback).front();
}

// Has one overload for each type in ParameterColumn::target; std::visit does not compile when one
// is missing.
struct ColumnReader {
    const Variant& value;

    // Only a capital E counts here; "e" reads as false.
    void operator()(bool* setting) const { Assign(*setting, FirstLetter(value, u'H') == u'E'); }
    void operator()(int* setting) const { Assign(*setting, value.AsInteger()); }
    void operator()(QChar* setting) const { Assign(*setting, FirstLetter(value, u' ')); }
    void operator()(QString* setting) const { Assign(*setting, value.AsString()); }
    void operator()(Decimal* setting) const { Assign(*setting, value.AsDecimal()); }
    void operator()(const ParameterColumn::Reader& read) const { read(value); }
};

TLookUpType LookUpTypeOf(QChar letter, TLookUpType fallback)
{
    switch (letter.unicode()) {
    case u'D': return lutLikeDOS;
    case u'H': return lutDefault;
    case u'Q': return lutDefaultEnter;
    default: return fallback;
    }
}

} // namespace

void ReadColumns(const DbRow& row, std::initializer_list<ParameterColumn> columns)
{
    for (const ParameterColumn& column : columns)
        std::visit(ColumnReader{row[column.name]}, column.target);
}

ParameterColumn::Reader AnyCaseYes(bool& setting)
{
    return [&setting](const Variant& value) { Assign(setting, FirstLetter(value, u'H').toUpper() == u'E'); };
}

ParameterColumn::Reader IsOne(bool& setting)
{
    return [&setting](const Variant& value) { Assign(setting, value.AsInteger() == 1); };
}

ParameterColumn::Reader Colour(quint32& setting)
{
    // Read as 64 bits, since values from 2147483648 up do not fit an int; -1 becomes 4294967295.
    return [&setting](const Variant& value) { Assign(setting, static_cast<quint32>(value.AsInt64())); };
}

void ReadCommonColumns(const DbRow& row, TBasisClass& session)
{
    ReadColumns(row, {
                         {"EPOSTAVAR", &session.EPostaSistemiVar},
                         {"SMTPSNAME", &session.MailServer},
                         {"SMTPUNAME", &session.MailUser},
                         {"FORMBAZIGUVENLIK", AnyCaseYes(session.FormBazliGuvenlik)},
                     });
    Assign(session.MailPassword, UnprotectText(row["SMTPUPWD"].AsString()));
    Assign(session.IleriGuvenlikSistemi, FirstLetter(row["ILERIGUVENLIKSISTEMI"], u'H').toUpper());
    // An empty column reads as H and selects lutDefault, while an unlisted letter such as X keeps
    // the present lookup type.
    Assign(session.LookUpType, LookUpTypeOf(FirstLetter(row["HIZLIREHBERKULLAN"], u'H'), session.LookUpType));
    Assign(session.ScriptSystemActive, row.Has("SCRIPTSYSTEM") && row["SCRIPTSYSTEM"].AsString() == "E");
    // If one of the three columns is missing, all three flags are read from an empty row, so none
    // keeps a value from an earlier load.
    ReadColumns(HasIntegrationColumns(row, session) ? row : DbRow(),
                {
                    {"TAVENTEG", IsOne(session.EntegreFisKoruma)},
                    {"TAVCEVRIMICI", IsOne(session.EntegrasyonSecenegi)},
                    {"TAVTERSKAYIT", IsOne(session.EntegrasyonVarsayilani)},
                });
}

bool HasIntegrationColumns(const DbRow& row, const TBasisClass& session)
{
    return session.OnayliVer >= TOnayliVer{5, 0, 2} && row.Has("TAVENTEG") && row.Has("TAVCEVRIMICI") &&
           row.Has("TAVTERSKAYIT");
}

void LoadLogParameters(TBasisClass& session)
{
    const DbRow row =
        SelectRow("SELECT LOGTUTULSUN, RAPLOGAYAZILSIN, DUZELTESKITUT FROM TBLLOGPARAM WHERE" + session.WhereXValue());
    Assign(session.LogSystemActive, row["LOGTUTULSUN"].AsString() == "1");
    Assign(session.OldLogRec, row["DUZELTESKITUT"].AsString() == "1");
    // A text such as "10" turns this on, but not the two settings above, which need exactly "1".
    Assign(session.RaporlarLogaYazilsin, row["RAPLOGAYAZILSIN"].AsString().startsWith(u'1'));
}

void LoadSmsParameter(TBasisClass& session)
{
    Assign(session.SMSSistemiVar, KovPrgParams(0).GetParam("SMSACIK") == "E");
}

} // namespace tavelmor
