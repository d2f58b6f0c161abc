/*
 * Takes a document's lines through a posting and settles what happens when it fails. The caller
 * names an earlier posting with `ProcessOldRecord`, collects lines with `AddToAccList` and calls
 * `ProcessNewRecord`, which runs the derived class's `HandleNewRecord` in a transaction through
 * `Attempt`. A failure is kept as text for `LastError` and, if the caller holds a transaction,
 * raised to it as well. `TZintaroARProvider` adds the choice between reversing and deleting the
 * earlier posting, and the factories pick the provider by settings and rights.
 */
#include "ledger/posting/provider.h"

#include "core/db/connection.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/rights.h"
#include "core/session/integration_settings.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/posting/account_codes.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/integrated_documents.h"
#include "ledger/posting/online_provider.h"
#include "ledger/posting/staging_providers.h"
#include "platform/data/data_set_error.h"
#include "platform/errors.h"
#include "platform/whole_characters.h"
#include "ui/forms/base_form.h"
#include "ui/forms/data_module.h"
#include "ui/forms/form_data.h"

namespace tavelmor {

namespace msg {
constexpr Message MuavinHesapYok{-2140};
constexpr Message FisGeriAlindi{1724};
constexpr Message KayitYaridaKesildi{15095};
} // namespace msg

namespace {

/// A user's "E" or "H" for the running program overrides the company's default.
bool Chosen(const QString& choice, bool byDefault)
{
    // A choice that is neither letter, such as an empty one, falls to the default: only "H" turns
    // a true default off, and only "E" turns a false one on.
    return byDefault ? choice != "H" : choice == "E";
}

} // namespace

TBaseARProvider::TBaseARProvider(PackAccountData accounts, ProviderOptions options)
    : accounts_(std::move(accounts)), options_(std::move(options))
{
}

TBaseARProvider::~TBaseARProvider() = default;

void TBaseARProvider::ProcessOldRecord(const QString& key)
{
    // Held in a variable so that it lasts until the old record is handled. `Attempt` is not
    // involved here: an error goes straight to the caller, and `LastError` doesn't change.
    const auto connection = UseConnection();
    HandleOldRecord({key, options_.ExactSearchForEnRefKey});
}

void TBaseARProvider::AddToAccList(const Enteg_rec& line)
{
    lines_.push_back(line);
}

void TBaseARProvider::ProcessNewRecord(int branch)
{
    // Otherwise a failed posting would leave the period of the voucher before it, and
    // `CanDoPrintInForm` would still say yes.
    printPeriod_.reset();
    Attempt([&] { HandleNewRecord(branch); });
    // Runs after a failure that `Attempt` has noted too, and before that failure is raised: the
    // raise would skip it, and the next document would start with this one's state.
    FinishPosting();
    RaiseFailureToCaller();
}

void TBaseARProvider::ProcessLogRecord(int branch, const QString& text)
{
    // `FinishPosting` is left to the `ProcessNewRecord` that follows, which still needs what
    // `ProcessOldRecord` found out.
    Attempt([&] { HandleLogRecord(branch, text); });
    RaiseFailureToCaller();
}

void TBaseARProvider::Attempt(const std::function<void()>& work)
{
    lastError_.clear();
    try {
        // The order of the two matters: the transaction is destroyed first, while the connection
        // to the other company is still in force. Both are gone by the time a handler below runs.
        const auto connection = UseConnection();
        Transaction transaction;
        work();
        transaction.Commit();
    } catch (const EAbort& abort) {
        // A stop, or a refusal already told: a caller that holds the transaction ends as it was ended, not by a
        // warning in the abort's words.
        if (options_.InTransaction) {
            // The rethrow passes over the clearing at the end of the method, and lines left here
            // would be posted with the next document. The same holds for the database error below.
            ClearAccList();
            throw;
        }
        // A stop has no words of its own, and the caller tells what it finds here: the posting was undone.
        lastError_ = abort.Message == EAbort().Message ? msg::FisGeriAlindi.Text() : abort.Message;
    } catch (const Exception& error) {
        // The server's text quotes the statement and its values: a caller that holds the transaction tells the
        // failure in its own words, with that text folded away.
        if (options_.InTransaction && dynamic_cast<const EDatabaseError*>(&error)) {
            ClearAccList();
            throw;
        }
        // A failure without words of its own must not pass for a success.
        lastError_ = error.Message.isEmpty() ? msg::KayitYaridaKesildi.Text() : error.Message;
    }
    ClearAccList();
}

void TBaseARProvider::RaiseFailureToCaller() const
{
    // Without a transaction of the caller's, nothing is raised, and the failure shows only in
    // `LastError`.
    if (options_.InTransaction && !lastError_.isEmpty())
        RaiseWarning(lastError_);
}

void TBaseARProvider::FinishPosting() {}

void TBaseARProvider::ClearAccList()
{
    lines_.clear();
}

Enteg_rec* TBaseARProvider::GetLastAccountRecord()
{
    // Points into the vector: the next `AddToAccList` may move the lines, and clearing removes
    // them, so the pointer must not be kept.
    return lines_.empty() ? nullptr : &lines_.back();
}

int TBaseARProvider::AccCount() const
{
    return static_cast<int>(lines_.size());
}

bool TBaseARProvider::OldRecFound() const
{
    return oldRecFound_;
}

const QString& TBaseARProvider::LastError() const
{
    return lastError_;
}

const QString& TBaseARProvider::XFisNo() const
{
    return fisNo_;
}

bool TBaseARProvider::CanDoPrintInForm() const
{
    return printPeriod_.has_value();
}

int TBaseARProvider::XPrintYilKodu() const
{
    // Without a period this is the year of an empty `Period`, so `CanDoPrintInForm` has to be
    // asked first.
    return printPeriod_.value_or(Period{}).year;
}

int TBaseARProvider::XPrintAyKodu() const
{
    return printPeriod_.value_or(Period{}).month;
}

QJsonObject TBaseARProvider::ToJson() const
{
    return {{"TableName", TableName()},
            {"AccCount", AccCount()},
            {"OldRecFound", OldRecFound()},
            {"LastError", LastError()},
            {"XFisNo", XFisNo()},
            {"XPrintYilKodu", XPrintYilKodu()},
            {"XPrintAyKodu", XPrintAyKodu()},
            {"CanDoPrint", CanDoPrint},
            {"CanDoPrintInForm", CanDoPrintInForm()},
            {"GetGuidByDesc", GetGuidByDesc},
            {"GetWithoutGuid", GetWithoutGuid},
            {"ForSecondRec", ForSecondRec},
            {"Gunbaz", Gunbaz},
            {"MahsupKapatma", MahsupKapatma},
            {"ErefKodGetir", ErefKodGetir},
            {"KasaGenelAcik", KasaGenelAcik},
            {"KasaFatGenelProje", KasaFatGenelProje}};
}

std::shared_ptr<void> TBaseARProvider::UseConnection() const
{
    // An empty result changes nothing: statements stay on the connection in use, and callers hold
    // it just the same.
    if (!options_.ConnectInfo)
        return {};
    // The login keeps what these read first, which must not be the other company's.
    TavSettings();
    // Members are built in the order they are declared, so the two must not change places: the
    // taxpayer would be read over the other company's connection.
    struct OtherCompany {
        explicit OtherCompany(ConnectionPtr connection) : connection(std::move(connection)) {}
        // Made first, on the login's own connection.
        BFormMasPrmPin taxpayer;
        ConnectionScope connection;
    };

    const Connect_Rec& other = *options_.ConnectInfo;
    // Starts from the company's usual login. User and password are replaced together, and only
    // when a user is given.
    TConnParam login = CompanyConnParam(other.Db_Name);
    login.Server.type = other.Db_Type;
    if (!other.Db_UserName.isEmpty()) {
        login.Server.user = other.Db_UserName;
        login.Server.password = other.Db_Password;
    }
    // The pointer to void still destroys an `OtherCompany`, so letting go of the last copy ends
    // the connection scope.
    return std::make_shared<OtherCompany>(SharedConnection(login));
}

QString TBaseARProvider::EarlierGuid(const KeySearch& search, const QString& table) const
{
    // A receipt that still has its lines may have posted them for other branches.
    const bool anywhere =
        search.AnyBranch() && Exists("SELECT 1 FROM DEKOTRA WHERE" + search.Condition(), search.ToParams());
    QString sql =
        "SELECT GUID FROM " + table + " WHERE" + (anywhere ? search.Condition() : search.OwnBranchCondition());
    // Has no effect before a line is collected. The description is cut to 100 characters below
    // because `PostingLineWriter::Flush` stores no more than that, and a longer one would never
    // match.
    const bool byDescription = GetGuidByDesc && !lines_.empty();
    if (byDescription)
        sql += " AND ACIKLAMA = :aciklama";
    // The first row counts: in TAVFIS that of the highest voucher number, even if it has no GUID,
    // elsewhere that of the highest INCKEYNO among the rows with one.
    sql += table == "TAVFIS" ? " ORDER BY FISNO DESC" : " AND GUID IS NOT NULL ORDER BY INCKEYNO DESC";
    return SelectValue(sql, search.ToParams(
                                {{"aciklama", byDescription ? FirstCharacters(lines_[0].Aciklama, 100) : QString()}}))
        .AsString();
}

QString TBaseARProvider::TransactionType(bool alsoInCostModule)
{
    // The data module's code wins over the window's, and neither the session's setting nor the
    // cost module is considered for it. Both sources are cut to 8 characters.
    if (const TBasGFrmDM* module = TBasGFrmDM::Current(); module && !module->OrtakRefKod.isEmpty())
        return module->OrtakRefKod.left(8);
    const TBasisKovForm* window = ActiveEntryWindow();
    if (!window || !Session().OtomatikIslemTipi || (!alsoInCostModule && Session().GetModulNo() == nmMaliyetM))
        return {};
    return window->FormData().GetData(formdata::OrtakIslemTipi).AsString().left(8);
}

void TBaseARProvider::SubstituteAccount(Enteg_rec& line)
{
    const QString substitute = ConvertIslemHesKodu(line.Kod, line.RefKod);
    // Only an account that the mapping changed is looked up in the chart. The line gets it after
    // the check, so a refused line still has its own.
    if (substitute != line.Kod && !IsDetailAccount(substitute))
        RaiseWarning(msg::MuavinHesapYok.Format(substitute));
    line.Kod = substitute;
}

bool TBaseARProvider::IsEmptyLine(const Enteg_rec& line)
{
    // A line with an amount in just one of the two currencies is kept. A log line counts even with
    // both at zero.
    return line.KayitTipi != StagingState::Log && line.Tutar == 0 && line.DovTut == 0;
}

void TBaseARProvider::RoundAmounts(Enteg_rec& line, const VoucherDecimals& decimals)
{
    if (Session().GetUrunTipi() != ptCommercial)
        return;
    line.Tutar = line.Tutar.Round(decimals.amount);
    line.DovTut = line.DovTut.Round(decimals.currency);
}

bool TBaseARProvider::MayPrint()
{
    const TBasisClass& session = Session();
    // 'K' leaves the decision to the right for the running program; apart from that, only 'E'
    // allows printing.
    if (session.TavFisBas == u'K')
        return FisBasabilirMi(session.GetModulNo(), session.GetProgramNo());
    return session.TavFisBas == u'E';
}

void TZintaroARProvider::HandleOldRecord(const KeySearch& search)
{
    // Kept in a member, so the posting that follows can still tell which way was taken;
    // `FinishPosting` resets it.
    isInverse_ =
        Chosen(GetEntegrasyonHakki(Session().GetModulNo(), Session().GetProgramNo()), Session().EntegrasyonVarsayilani);
    if (isInverse_)
        ReverseOldPostings(search);
    else
        DeleteOldPostings(search);
}

void TZintaroARProvider::FinishPosting()
{
    isInverse_ = processOld_ = false;
}

bool TZintaroARProvider::IsReposting() const
{
    // In the session's own company, the mark for an old posting is enough. In another company, an
    // earlier posting must also have been found there.
    return processOld_ && (!options_.ConnectInfo || oldRecFound_);
}

std::unique_ptr<TBaseARProvider> TARProviderFactory::createARProvider(const PackAccountData& accounts,
                                                                      const ProviderOptions& options)
{
    const TBasisClass& session = Session();
    // Decided before the rights: with the protection off, the user's choice between online and
    // offline isn't asked for.
    if (!session.EntegreFisKoruma)
        return std::make_unique<TLegacyProvider>(accounts, options);
    if (Chosen(GetOnlineEntegrasyonHakki(session.GetModulNo(), session.GetProgramNo()), session.EntegrasyonSecenegi))
        return std::make_unique<TOnlineARProvider>(accounts, options);
    return std::make_unique<TOfflineARProvider>(accounts, options);
}

std::unique_ptr<TBaseARProvider> TOrvantakProviderFactory::createARProvider(const ProviderOptions& options)
{
    const TBasisClass& session = Session();
    const IntegrationSettings& settings = Integration();
    // Designated initialisers have to follow the order in which `PackAccountData` declares its
    // fields, so a new field goes in at its place there.
    return TARProviderFactory::createARProvider({.cariheskod = settings.Ent_C.must_hes_kod,
                                                 .saticiheskod = settings.Ent_C.sat_hes_kod,
                                                 .yuvheskod = settings.Ent_F.yuvarlamakodu,
                                                 .SubeliTav = session.SubeliTavelmor,
                                                 .FirmaDovTipi = session.Firma_Dov_Tipi,
                                                 .User_Sor = session.user_sor,
                                                 .MerkezKodu = session.MerkezKodu,
                                                 .yuvalacakheskod = settings.Ent_F.alacakyuvarlamakodu},
                                                options);
}

} // namespace tavelmor
