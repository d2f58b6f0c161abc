#include "core/db/db_errors.h"

#include "core/db/postgres_connecting.h"
#include "core/db/statement_text.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message DogrulamaHatasi{-1598};
constexpr Message KayitZatenVar{-5490};
constexpr Message BagliKayitHatasi{-5491};
constexpr Message SonucuBilinmiyor{14353};
constexpr Message SatirGuvenligi{-5964};
constexpr Message DepoKilitli{-7548};
} // namespace msg

/// The client library's own words stay in the error's `Failure`: they are English, and tell a user nothing more.
constexpr auto kNoConnection = "Veritabanı sunucusuyla bağlantı kurulamadı ya da kesildi. Sunucuyu ve ağı denetleyip "
                               "işlemi yeniden deneyin.";

struct KindTexts {
    const char* sqlServer;
    const char* oracle;
    const char* postgres;
};

/// In the order of `DbErrorKind`.
constexpr KindTexts kKinds[] = {
    {"MS-23000,547", "ORA-02292", "PG-23503"},
    {"MS-23000,547", "ORA-02291", "PG-23503"},
    {"MS-42000,1801", nullptr, "PG-42P04"},
    {"MS-42S02,208", "ORA-00942:", "PG-42P01"},
    {"MS-42000,15025", nullptr, "PG-42710"},
    {nullptr, "ORA-01543:", "PG-42710"},
    {"MS-42S01,2714", "ORA-00955:", "PG-42P07"},
    {"MS-42S11,1913", "ORA-00955:", "PG-42P07"},
    {"MS-42S11,1779", "ORA-02260:", "PG-42P16"},
    {"MS-42S01,2714", "ORA-00955:", "PG-42710"},
    {nullptr, "ORA-01920:", "PG-42710"},
    {"MS-42000,33504", "ORA-28115", "PG-44000"},
    {"MSSQLVALIDATION", "ORA-20000", "PG-P0001"},
    {"MS-23000,2601", "ORA-00001", "PG-23505"},
    {"MS-42S01,3701", "ORA-00942", "PG-42P01"},
    {"MS-42S01,3701", "ORA-04080", "PG-42704"},
    {"MS-42S12,3703", "ORA-01418", "PG-42704"},
    {"MS-42S02,3701", "ORA-04043", "PG-42883"},
    {"MS-42S21,2705", "ORA-01430", "PG-42701"},
    {"MS-42000,2111", nullptr, nullptr},
    {"MS-23000,2627", "ORA-00001", "PG-23505"},
    {nullptr, "ORA-04081", "PG-42710"},
    {"MS-42S12,3728", nullptr, "PG-42704"},
    {nullptr, "ORA-01408", nullptr},
    {nullptr, "ORA-02275", "PG-42710"},
    {nullptr, "ORA-02443", "PG-42704"},
    {nullptr, "ORA-01442", nullptr},
    {"MS-08S01", nullptr, "PG-08"},
    {"DEPOKILIT", nullptr, nullptr},
};

Caption Headed(Message message, const QString& rest)
{
    return {message.Text() + rest, message};
}

/// What follows the first `mark`, without any further ones.
QString TextAfterMark(const QString& text, const char* mark)
{
    return text.sliced(text.indexOf(mark)).trimmed().remove(mark);
}

/// The text for a rule of the database that refused; empty for other failures.
Caption RefusalText(const DbFailure& failure)
{
    const QString& text = failure.Text;
    if (failure.DBType == dtOracle) {
        if (IsDBErrorKind(DbErrorKind::RowSecurity, text))
            return "Satır bazında güvenlik kısıtlamalarına uygun kayıt girmelisiniz.";
        if (IsDBErrorKind(DbErrorKind::Validation, text))
            return text.left(text.indexOf("ORA-06512:")).mid(10).trimmed();
        return {};
    }
    if (IsDBErrorKind(DbErrorKind::RowSecurity, text) || (failure.State == "42501" && text.contains("row-level")))
        return msg::SatirGuvenligi;
    // PostgreSQL quotes the row's values in its other errors, and those may hold any word.
    if (failure.DBType == dtPostgreSQL && failure.State != "P0001")
        return {};
    if (IsDBErrorKind(DbErrorKind::WarehouseLock, text))
        return Headed(msg::DepoKilitli, '\n' + TextAfterMark(text, "DEPOKILIT"));
    if (text.contains("MSSQLVALIDATION"))
        return Headed(msg::DogrulamaHatasi, '\n' + TextAfterMark(text, "MSSQLVALIDATION"));
    return failure.DBType == dtPostgreSQL ? text.section(": ", 1) : QString();
}

/// A SQL Server that keeps Turkish letters as bytes of the code page quotes them so in its messages.
DbFailure WithTurkishLetters(DbFailure failure)
{
    if (failure.DBType == dtMsSQL && StoresTurkishAsBytes())
        failure.Text = MapTurkishCharsForSQL(failure.Text, true);
    return failure;
}

template <class Error>
[[noreturn]] void Raise(const Caption& text, const DbFailure& failure, const QString& sql)
{
    Error error(text);
    error.Failure = failure;
    error.SQL = sql;
    throw error;
}

} // namespace

EKovrelADOLayerException::EKovrelADOLayerException(DbFailure failure)
    : EKovrelDataBaseException(QString()), Failure(WithTurkishLetters(std::move(failure)))
{
    Message = Failure.Text;
}

bool IsDBErrorKind(DbErrorKind kind, const QString& message)
{
    const KindTexts& texts = kKinds[static_cast<int>(kind)];
    return std::ranges::any_of(std::array{texts.sqlServer, texts.oracle, texts.postgres},
                               [&](const char* text) { return text && message.contains(text); });
}

bool ExceptionIsDBErrorKind(const std::exception& error, DbErrorKind kind)
{
    const auto* translated = dynamic_cast<const EKovDataBaseError*>(&error);
    return IsDBErrorKind(kind, translated ? translated->Failure.Text : QString::fromUtf8(error.what()));
}

void RaiseDBError(const DbFailure& failure, const QString& sql, [[maybe_unused]] const QString& queryName)
{
    // Neither the statement nor the query's name reaches the screen: either may quote any value of the row. The
    // statement stays with the error, in `SQL`, for whoever keeps a record of it.
    const auto is = [&](DbErrorKind kind) { return IsDBErrorKind(kind, failure.Text); };

    if (const Caption refusal = RefusalText(failure); !refusal.IsEmpty())
        Raise<EANSDBError>(refusal, failure, sql);
    // A refused key is told in the program's words alone: the server's quote the row's values, and name its
    // constraints, which tell a user nothing; they stay in `Failure`.
    if (is(DbErrorKind::DependentRowsExist) || is(DbErrorKind::ParentKeyMissing))
        Raise<EForeignKeyError>(Caption(msg::BagliKayitHatasi), failure, sql);
    if (is(DbErrorKind::DuplicateKey))
        Raise<EDuplicateKeyError>(Caption(msg::KayitZatenVar), failure, sql);
    if (failure.State == kTooManyConnections)
        Raise<EConnectionError>(ServerAtItsLimitText(), failure, sql);
    if (failure.State == kOutcomeUnknown)
        Raise<EConnectionError>(Caption(msg::SonucuBilinmiyor), failure, sql);
    if (failure.State.startsWith("08"))
        Raise<EConnectionError>(kNoConnection, failure, sql);
    Raise<EKovDataBaseError>(failure.Text.trimmed(), failure, sql);
}

void RaiseConnectionLost(const QString& details)
{
    EConnectionError error{Caption(kNoConnection)};
    error.Failure = {"the connection was found lost", "08006"};
    error.Details = details;
    throw error;
}

} // namespace tavelmor
