#include "core/session/session.h"

#include "core/lib/password_hash.h"
#include "core/lib/sql_text.h"
#include "core/session/custom_parameters.h"
#include "core/session/host.h"
#include "core/session/installation.h"
#include "core/session/modules.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/turkish_text.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>

namespace tavelmor {
namespace {

thread_local TBasisClass* threadSession = nullptr;
thread_local ProgramScope* threadProgram = nullptr;

/// The connection kind whose password is never derived.
constexpr int plainConnection = 8;
constexpr auto suiteUser = "KOVREL";

quint64 NextSerial()
{
    static std::atomic<quint64> serial = 0;
    return ++serial;
}

QString XmlElement(const QString& name, const QString& value)
{
    QString text = value.trimmed();
    text.replace("]]>", "]]]]><![CDATA[>");
    return QString("<%1><![CDATA[%2]]></%1>").arg(name, text.isEmpty() ? " " : text);
}

} // namespace

bool DateLock::Contains(QDate date) const
{
    return (!start.isValid() || start <= date) && (!end.isValid() || date <= end);
}

struct TBasisClass::State {
    int urunTipi = ptCommercial;
    ConnectionSettings connection;
    QString applicationId = QString("%1-%2").arg(QCoreApplication::applicationPid()).arg(NextSerial());
    std::atomic<quint64> variablesStamp = NextSerial();
    // clang-format off
    QStringList sharedTables = {
        "DOVIZ", "KUR", "MODUL", "TABLO", "KOVTBLS", "KOVFLDS", "KOVYAPI", "RAPSVDIR", "OZELREHBER", "FATALAN",
        "TAKVIMMAS", "TAKVIMTRA", "KOVRELJOB", "KOVSQLMAKRO", "EMAILBASLIK", "ULKESABIT", "SEHIRSABIT", "ILCESABIT",
        "PRGOZELPRM", "YTLDOVIZ", "KDINESNELERI", "KOVRELREGISTRY", "TBLONLINEONAYSETTING", "TBLONLINEONAY",
        "TBLRESTSERVICEPORTS", "SSOUSER"};
    // clang-format on

    QString sirket;
    QString sirketAdi;
    std::atomic<int> sirketYili = 0;
    Variant segment = 0;
    QList<std::pair<QString, QString>> parameterScope;
    SessionUser user;

    std::mutex programMutex;
    int modul = nmAMenu;
    int program = 0;
    QString caption;
    bool numbersLocked = false;

    std::atomic<QDate> integrationDate = Today();
    bool mailBackup = false;
    TOzelPrgParam customParameters;
    IHost* host = nullptr;

    std::once_flag installationRead;
    Installation installation;

    std::recursive_mutex ownedMutex;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> owned;
};

TBasisClass::TBasisClass(int urunTipi, const ConnectionSettings& connection) : state_(std::make_unique<State>())
{
    state_->urunTipi = urunTipi;
    state_->connection = connection;
}

TBasisClass::~TBasisClass()
{
    // Newest first, since an object may use those that were made while it was.
    while (!state_->owned.empty()) {
        const std::shared_ptr<void> last = std::move(state_->owned.back().second);
        state_->owned.pop_back();
    }
    if (threadSession == this)
        threadSession = nullptr;
}

const ConnectionSettings& TBasisClass::Connection() const
{
    return state_->connection;
}

void TBasisClass::SetConnection(const ConnectionSettings& connection)
{
    state_->connection = connection;
}

TDataBaseType TBasisClass::GetDBType() const
{
    return state_->connection.type;
}

QString TBasisClass::GetDBHostName() const
{
    return state_->connection.host;
}

QString TBasisClass::GetDBUser() const
{
    return state_->connection.user;
}

QString TBasisClass::GetDBPassword() const
{
    return state_->connection.password;
}

QString TBasisClass::CalcDBPassword(const QString& user, const QString& given) const
{
    return CalcNPDBPassWord(GetUrunTipi(), user, given);
}

QString TBasisClass::CalcNPDBPassWord(int kind, const QString& user, const QString& given) const
{
    if (kind == plainConnection)
        return given;
    const auto& keys = GetInstallation().DBKeys;
    const bool isSuiteUser = SameText(user, suiteUser);
    const QString& key = isSuiteUser ? keys.back() : keys.at(kind);
    if (!key.isEmpty())
        return TKovrelHashObj::DBPassWord(isSuiteUser ? suiteUser : user, key);
    if (isSuiteUser)
        return Settings::Secrets().Read("VeriTabani/KovrelSifresi", given).AsString();
    if (GetDBType() == dtOracle)
        return Settings::Secrets().Read("VeriTabani/OracleSifresi", given).AsString();
    return given;
}

QString TBasisClass::GetApplicationId() const
{
    return state_->applicationId;
}

const QStringList& TBasisClass::KovrelTableNames() const
{
    return state_->sharedTables;
}

void TBasisClass::AddKovrelTableNames(const QStringList& names)
{
    state_->sharedTables << names;
}

QString TBasisClass::GetDBDateFormat() const
{
    if (const QString& format = GetInstallation().DBDateFormat; !format.isEmpty())
        return format;
    return GetDBType() == dtMsSQL ? "mm/dd/yyyy" : GetDBType() == dtOracle ? "dd/mm/yyyy" : "";
}

QChar TBasisClass::GetSayiAyirac() const
{
    return GetInstallation().SayiAyirac;
}

QString TBasisClass::GetExecutedSQLInfo(bool log) const
{
    return R"(<?xml version="1.0" encoding="iso-8859-9"?><KovQInfo>)" +
           XmlElement("MNo", QString::number(GetModulNo())) + XmlElement("PNo", QString::number(GetProgramNo())) +
           XmlElement("NKul", QString::number(GetKullaniciNo())) + XmlElement("LName", GetInstallation().SystemUser) +
           XmlElement("PCName", GetInstallation().BilgisayarAdi) + XmlElement("Log", log ? "E" : "H") +
           XmlElement("OldLogRec", OldLogRec ? "E" : "H") + XmlElement("ExPrgName", "libtavelmor.so") +
           XmlElement("FrmCap", GetAktifMenuBaslik()) + "</KovQInfo>\r\n";
}

void TBasisClass::SetSessionVariablesPostgreSQLServer(const std::function<void(const QString&)>&) const {}

quint64 TBasisClass::VariablesStamp() const
{
    return state_->variablesStamp;
}

void TBasisClass::VariablesChanged()
{
    state_->variablesStamp = NextSerial();
}

TBasisClass::InitInstructions TBasisClass::GetSessInitPckInstructionSet() const
{
    return {};
}

int TBasisClass::GetUrunTipi() const
{
    return state_->urunTipi;
}

QString TBasisClass::GetSirket() const
{
    return state_->sirket;
}

void TBasisClass::SetSirket(const QString& name)
{
    state_->sirket = name;
    // On Oracle a company is a schema, and so a user.
    if (GetDBType() == dtOracle) {
        state_->connection.user = name;
        state_->connection.password = CalcDBPassword(name, GetDBPassword());
    }
}

QString TBasisClass::CompanyKey() const
{
    return AsciiUpper((GetDBType() == dtOracle ? GetDBUser() : GetSirket()).trimmed());
}

QString TBasisClass::GetSirketAdi() const
{
    return state_->sirketAdi;
}

void TBasisClass::SetSirketAdi(const QString& title)
{
    state_->sirketAdi = title;
}

int TBasisClass::GetSirketYili() const
{
    return state_->sirketYili;
}

void TBasisClass::SetSirketYili(int year)
{
    state_->sirketYili = year;
}

bool TBasisClass::IsYTLDonemi() const
{
    return GetSirketYili() > 2004;
}

bool TBasisClass::Ver302() const
{
    return OnayliVer >= TOnayliVer{3, 0, 2};
}

int TBasisClass::GetKDIPaketNo() const
{
    return 5000 + (GetUrunTipi() & 0x7F);
}

int TBasisClass::GetSubeKodu() const
{
    return state_->segment.AsInteger();
}

void TBasisClass::SetSubeKodu(int branch)
{
    state_->segment = branch;
    VariablesChanged();
}

void TBasisClass::SetLogicalSegmentValue(const QString& text)
{
    state_->segment = text;
    VariablesChanged();
}

QString TBasisClass::GetLogicalSegmentName() const
{
    return "SUBE_KODU";
}

QString TBasisClass::GetValue() const
{
    return state_->segment.AsString();
}

QString TBasisClass::GetValueState() const
{
    return state_->segment.IsText() ? SQLQuotedStr(GetValue()) : GetValue();
}

QString TBasisClass::WhereXValue() const
{
    return " (" + GetLogicalSegmentName() + " = " + GetValueState() + ") ";
}

const QList<std::pair<QString, QString>>& TBasisClass::GetParamScopeList() const
{
    return state_->parameterScope;
}

void TBasisClass::SetParamScopeList(const QList<std::pair<QString, QString>>& scope)
{
    if (state_->parameterScope != scope)
        state_->parameterScope = scope;
}

const SessionUser& TBasisClass::User() const
{
    return state_->user;
}

void TBasisClass::SetUser(const SessionUser& user)
{
    state_->user = user;
    VariablesChanged();
}

int TBasisClass::GetKullaniciNo() const
{
    return state_->user.number;
}

QString TBasisClass::GetKullaniciAdi() const
{
    return state_->user.name;
}

int TBasisClass::GetKullaniciGrupNo() const
{
    return state_->user.group;
}

bool TBasisClass::GetAdminKullanici() const
{
    return state_->user.admin;
}

void TBasisClass::SetAdminKullanici(bool admin)
{
    state_->user.admin = admin;
}

bool TBasisClass::ScriptDesignSystem() const
{
    return GetAdminKullanici() && ScriptSystemActive;
}

int TBasisClass::GetModulNo() const
{
    const std::lock_guard lock(state_->programMutex);
    return threadProgram ? threadProgram->modul_ : state_->modul;
}

int TBasisClass::GetProgramNo() const
{
    const std::lock_guard lock(state_->programMutex);
    return threadProgram ? threadProgram->program_ : state_->program;
}

QString TBasisClass::GetAktifMenuBaslik() const
{
    const std::lock_guard lock(state_->programMutex);
    return threadProgram ? threadProgram->caption_ : state_->caption;
}

void TBasisClass::SetModulNo(int modul)
{
    const std::lock_guard lock(state_->programMutex);
    if (!state_->numbersLocked)
        (threadProgram ? threadProgram->modul_ : state_->modul) = modul;
}

void TBasisClass::SetProgramNo(int program)
{
    const std::lock_guard lock(state_->programMutex);
    if (!state_->numbersLocked)
        (threadProgram ? threadProgram->program_ : state_->program) = program;
}

void TBasisClass::SetAktifMenuBaslik(const QString& caption)
{
    const std::lock_guard lock(state_->programMutex);
    (threadProgram ? threadProgram->caption_ : state_->caption) = caption;
}

void TBasisClass::LockModProgNumbers()
{
    const std::lock_guard lock(state_->programMutex);
    state_->numbersLocked = true;
}

void TBasisClass::UnLockModProgNumbers()
{
    const std::lock_guard lock(state_->programMutex);
    state_->numbersLocked = false;
}

QDate TBasisClass::GetEntegrasyonTarihi() const
{
    return state_->integrationDate;
}

void TBasisClass::SetEntegrasyonTarihi(QDate date)
{
    state_->integrationDate = date;
    GetCustomParams().Set_Value("{$INTERNALENTKEY}", QString::number(date.daysTo(Today())));
}

void TBasisClass::BackupAndChangeEpostaUygulamasi(bool present)
{
    state_->mailBackup = std::exchange(EPostaSistemiVar, present);
}

void TBasisClass::RestoreEpostaUygulamasi()
{
    EPostaSistemiVar = state_->mailBackup;
}

TOzelPrgParam& TBasisClass::GetCustomParams() const
{
    return state_->customParameters;
}

const Installation& TBasisClass::GetInstallation() const
{
    std::call_once(state_->installationRead, [this] {
        const QStringList arguments = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
        state_->installation = Installation::Read(GetUrunTipi(), arguments.mid(1));
    });
    return state_->installation;
}

void TBasisClass::UseInstallationSettings()
{
    const Installation& installation = GetInstallation();
    SetConnection(installation.Connection);
    SetSirket(installation.Sirket);
    UseInstallationLanguage();
}

void TBasisClass::UseInstallationLanguage()
{
    const Installation& installation = GetInstallation();
    KarakterCevir = installation.KarakterCevir;
    DilNo = installation.DilNo;
    KulturNo = installation.KulturNo;
}

bool TBasisClass::IsRightToLeft() const
{
    return GetInstallation().RightToLeft;
}

IHost& TBasisClass::Host() const
{
    static IHost none;
    return state_->host ? *state_->host : none;
}

void TBasisClass::SetHost(IHost* host)
{
    state_->host = host;
}

void* TBasisClass::OwnedObject(std::type_index type, std::shared_ptr<void> (*make)())
{
    const std::lock_guard lock(state_->ownedMutex);
    for (const auto& [ownedType, object] : state_->owned) {
        if (ownedType == type)
            return object.get();
    }
    std::shared_ptr<void> object = make();
    return state_->owned.emplace_back(type, std::move(object)).second.get();
}

TBasisClass& Session()
{
    if (!threadSession)
        throw std::logic_error("Bu işlem için önce bir şirkete giriş yapılmalıdır.");
    return *threadSession;
}

TBasisClass* CurrentSession()
{
    return threadSession;
}

bool HasSession()
{
    return threadSession != nullptr;
}

void AttachSession(TBasisClass* session)
{
    threadSession = session;
}

SessionScope::SessionScope(TBasisClass* session) : previous_(std::exchange(threadSession, session)) {}

SessionScope::SessionScope(TBasisClass& session) : SessionScope(&session) {}

SessionScope::~SessionScope()
{
    threadSession = previous_;
}

ProgramScope::ProgramScope(int modul, int program, const QString& caption)
    : modul_(modul), program_(program), caption_(caption), previous_(std::exchange(threadProgram, this))
{
}

ProgramScope::~ProgramScope()
{
    threadProgram = previous_;
}

} // namespace tavelmor
