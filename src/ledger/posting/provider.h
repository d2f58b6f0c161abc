#pragma once

// How a document of another module reaches the books. See docs/guide/posting.md.

#include "ledger/posting/posting_line.h"

#include <QJsonObject>

#include <functional>
#include <memory>
#include <vector>

namespace tavelmor {

struct ProviderOptions {
    /// The caller runs a transaction, so a failure is also raised to it: a database's error as it was, for the caller
    /// to word, any other as a warning.
    bool InTransaction = false;
    /// Earlier postings have exactly the given key; else their keys start with it.
    bool ExactSearchForEnRefKey = false;
    bool WithLog = false;
    /// The legacy provider cancels earlier rows in every branch.
    bool FromTable = false;
    /// The caller is done with the lines once its unit commits, as a run that posts and reports: a posting of many
    /// lines has the server count them as the session's later work, where it would wait for the count.
    bool CountLinesLater = false;
    std::optional<Connect_Rec> ConnectInfo;
};

/// Collects one document's lines and posts them, all or none.
class TBaseARProvider {
public:
    TBaseARProvider(PackAccountData accounts, ProviderOptions options);
    virtual ~TBaseARProvider();

    /// Names a document that was posted before. The next `ProcessNewRecord` replaces or reverses that posting.
    void ProcessOldRecord(const QString& key);
    void AddToAccList(const Enteg_rec& line);
    /// Posts the collected lines, and forgets them. Ask `LastError` afterwards.
    void ProcessNewRecord(int branch);
    /// Records an event in place of a posting, and forgets the lines. `ProcessNewRecord` follows.
    void ProcessLogRecord(int branch, const QString& text);
    void ClearAccList();
    /// Null without lines.
    Enteg_rec* GetLastAccountRecord();

    int AccCount() const;
    bool OldRecFound() const;
    /// Why the last posting failed; empty after a success.
    const QString& LastError() const;
    virtual QString TableName() const = 0;
    /// The voucher that the last posting wrote to.
    const QString& XFisNo() const;
    /// Whether the caller may print that voucher; its period is set only then.
    bool CanDoPrintInForm() const;
    int XPrintYilKodu() const;
    int XPrintAyKodu() const;
    QJsonObject ToJson() const;

    /// The earlier posting also has the description of the first collected line.
    bool GetGuidByDesc = false;
    /// Earlier lines are found by their key alone, and vouchers are gathered by day.
    bool GetWithoutGuid = false;
    /// The document posts a second set of lines, so the legacy provider leaves the first alone.
    bool ForSecondRec = false;
    /// Tells the caller whether postings are gathered by day.
    bool Gunbaz = false;
    /// No balancing line is written.
    bool MahsupKapatma = false;
    bool CanDoPrint = true;
    /// The balancing line takes the last line's reference code.
    bool ErefKodGetir = false;
    /// The description and the project of a cash voucher's balancing line.
    QString KasaGenelAcik;
    QString KasaFatGenelProje;
    /// In place of offering the active window's print.
    std::function<void(const QString& guid, const VoucherKey& key)> OnPrintAfterSuccessSave;

protected:
    virtual void HandleOldRecord(const KeySearch& search) = 0;
    /// These two run inside a transaction, and fail by raising.
    virtual void HandleNewRecord(int branch) = 0;
    virtual void HandleLogRecord(int branch, const QString& text) = 0;
    /// After a posting has been committed, or has failed: the document is done with.
    virtual void FinishPosting();

    /// While the result lives, statements go to the company that is posted to.
    [[nodiscard]] std::shared_ptr<void> UseConnection() const;
    /// The GUID of the document's earlier posting in TAVFIS or TAVAGEC; empty when there is none.
    QString EarlierGuid(const KeySearch& search, const QString& table) const;
    /// The one that the user chose for all windows, else the active window's.
    static QString TransactionType(bool alsoInCostModule);
    /// Gives the line the account that its transaction type maps its own to, which must be a detail account.
    static void SubstituteAccount(Enteg_rec& line);
    static bool IsEmptyLine(const Enteg_rec& line);
    /// In the commercial line only.
    static void RoundAmounts(Enteg_rec& line, const VoucherDecimals& decimals);
    static bool MayPrint();

    const PackAccountData accounts_;
    const ProviderOptions options_;
    std::vector<Enteg_rec> lines_;
    bool oldRecFound_ = false;
    QString fisNo_;
    std::optional<Period> printPeriod_;

private:
    void Attempt(const std::function<void()>& work);
    void RaiseFailureToCaller() const;

    QString lastError_;
};

/// The providers of the current integration, which delete or reverse an earlier posting as the user's rights say.
class TZintaroARProvider : public TBaseARProvider {
public:
    using TBaseARProvider::TBaseARProvider;

protected:
    virtual void ReverseOldPostings(const KeySearch& search) = 0;
    virtual void DeleteOldPostings(const KeySearch& search) = 0;
    void FinishPosting() override;
    bool IsReposting() const;

    bool isInverse_ = false;
    bool processOld_ = false;

private:
    void HandleOldRecord(const KeySearch& search) final;
};

struct TARProviderFactory {
    /// The legacy provider unless the integration is active; then the online or the offline one, as the company's
    /// default and the user's choice for the running program say.
    static std::unique_ptr<TBaseARProvider> createARProvider(const PackAccountData& accounts,
                                                             const ProviderOptions& options = {});
};

struct TOrvantakProviderFactory {
    /// The same with the accounts of the session's integration settings.
    static std::unique_ptr<TBaseARProvider> createARProvider(const ProviderOptions& options = {});
};

} // namespace tavelmor
