#pragma once

#include "reporting/parameters/conditions.h"
#include "ui/controls/controls.h"

namespace tavelmor {

/// What kind of code a range takes.
struct CodeKind {
    /// None when its table is empty.
    LookupRequest lookup = {};
    /// May bring a typed code into its form; false keeps the focus in the edit. Without it any text passes.
    std::function<bool(QString& code)> check = {};
    int maxLength = 15;
    /// Leaving the first bound proposes it as the last.
    bool copiesFirst = true;
    /// What a refused code is told, the code in its `%s`.
    Message refused = {};
};

/// Accounts of any level, or those of `restriction`. A code must fit the levels and, with `mustExist`, be in the chart;
/// a code with its "-" that does not fit them must be in the chart.
CodeKind AccountCodes(bool mustExist = true, const QString& restriction = {});
CodeKind ReferenceCodes(bool mustExist = true);
CodeKind ProjectCodes(bool mustExist = true);
/// The first column of the lookup's table.
CodeKind ExistingCodes(const LookupRequest& lookup, int maxLength = 15);

/// Whether lines carry a transaction type; and the multiple choice among them, for `ListOrValueCondition`.
bool KeepsTransactionTypes();
LookupRequest TransactionTypesLookup();

/// For an edit's exit: shows the code in its form, or says why it is refused, keeps the focus there and gives false.
/// An empty edit passes.
bool CheckCode(TKovEdit& edit, const CodeKind& kind);

/// From and to, each with its lookup: `Add<TCodeRange>("hesKodu", AccountCodes())` has the edits "hesKodu__1" and
/// "hesKodu__2". `First` and `Last` take further exit handlers.
class TCodeRange : public TFrame {
public:
    explicit TCodeRange(CodeKind kind, QString firstName = {}, QString lastName = {});

    /// Trimmed.
    CodeRange Value() const;
    void SetValue(const CodeRange& range);
    void SetEnabled(bool enabled) override;
    /// A refused code keeps the focus in its edit, and nothing is told.
    void RefuseSilently();

    TKovEdit* First = nullptr;
    TKovEdit* Last = nullptr;

protected:
    void Loaded() override;

private:
    TKovEdit& AddBound(const QString& name, LayoutItems& row);

    CodeKind kind_;
    QString firstName_;
    QString lastName_;
};

/// A range of projects, and whether to break the report down by them. Hidden where the company has no projects.
class TProjeRehber : public TFrame {
public:
    TProjeRehber();

    CodeRange Range() const;
    bool KirilimYap() const;
    bool KisitVar() const;
    /// The range's condition on PROJE_KODU, of the table or alias if one is given; empty without a bound.
    QString SqlKisit(const QString& table = {}) const;
    /// Shows or hides the break-down box, and clears it.
    void SetKirilimEnable(bool offered);

    TKovCheckBox& chkproje = Add<TKovCheckBox>("chkproje", -2143);
    TCodeRange& Projeler = Add<TCodeRange>("Projeler", ProjectCodes(), QString("edtProjealt"), QString("edtProjeust"));

protected:
    void Loaded() override;
};

} // namespace tavelmor
