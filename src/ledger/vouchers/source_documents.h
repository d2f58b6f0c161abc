#pragma once

// From a line that another module posted to its document. The integration key is read by fixed positions.

#include "ledger/posting/voucher.h"
#include "ui/links/form_link.h"

#include <optional>

namespace tavelmor {

class TBasisKovForm;

struct PostedLine {
    /// Of a stored line; empty when there is none.
    static PostedLine Read(const VoucherKey& key, int line);

    QString ENTEGREFKEY;
    QString BELGE_NO = {};
    QString ACIKLAMA = {};
    QDate TARIH = {};
    /// The branch the line was posted in, where it is known.
    std::optional<int> SUBE_KODU = {};
};

/// The windows of the modules that post. While nobody supplies them, the user is told which document the line names.
struct SourceDocumentWindows {
    static constexpr const char* kServiceName = "Kaynak belge pencereleri";
    virtual ~SourceDocumentWindows() = default;
    virtual void FaturaDetayGoster(const QString& kind, const QString& number, const QString& customer) = 0;
    virtual void EntegreDekontGoster(const QString& key) = 0;
    virtual void BnkHavaleKaydiGoster(const QString& key) = 0;
};

/// The read-only view of the document.
void ShowSourceView(TBasisKovForm& owner, const PostedLine& line);

/// Where a report leads from a line to its document otherwise than the voucher window does.
struct DocumentLinkRules {
    /// A slip that no cheque or note of its serial explains, and whose description tells a returned cheque or note,
    /// opens as a general slip whatever its kind; else its kind decides first.
    bool returnedBeforeKind = false;
    /// A quick payment of the cash module opens in its own program; else as a cash entry.
    bool quickPayments = true;
};

/// The link to the document's own program, if the line names one.
std::optional<TKovFormLink> BelgeLinkiOlustur(const PostedLine& line, const DocumentLinkRules& rules = {});
/// Follows that link, or says that there is none.
void ShowSourceDocument(const PostedLine& line, const DocumentLinkRules& rules = {});

/// The link of the document number's label; `BELGE_NO` is the number as the window shows it.
std::optional<TKovFormLink> DocumentNumberLink(const PostedLine& line);
/// Follows that link; does nothing without one.
void FollowDocumentNumber(const PostedLine& line);

} // namespace tavelmor
