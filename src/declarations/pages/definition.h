#pragma once

#include "platform/errors.h"

#include <QDomDocument>
#include <QList>
#include <QString>

#include <memory>

namespace tavelmor::pages {

/// A definition that cannot be read, or that lacks what a page needs of it.
class EDefinition : public Exception {
public:
    using Exception::Exception;
};

/// Where a field's value comes from.
enum TLogicalType { lgcSabit, lgcKovrel, lgcDinamik, lgcSelfRhb };

/// One element of a declaration's definition. Attributes are read by their names in the definition ("Caption",
/// "PosX", ...), which are spelled as there, in that case; an absent text reads as "".
class DefinitionNode {
public:
    DefinitionNode() = default;
    explicit DefinitionNode(const QDomElement& element) : element_(element) {}

    bool IsNull() const { return element_.isNull(); }
    QString Tag() const { return element_.tagName(); }
    /// Whether the attribute is there at all.
    bool Has(const QString& attribute) const;
    QString Text(const QString& attribute) const;
    /// An integer attribute; one that is absent or no number raises `EDefinition`.
    int Int(const QString& attribute) const;
    void Set(const QString& attribute, const QString& value);
    /// The child elements in their order, only those of that tag when one is given.
    QList<DefinitionNode> Children(const QString& tag = {}) const;
    DefinitionNode Parent() const;

private:
    QDomElement element_;
};

/// The definition of a declaration's pages: its pick lists (`BynRehber`), its pages (`Sayfa`, of tables of rows of
/// cells) and its annexes (`BynEkAlan`), each kind in its order in the document, whatever the order among kinds.
/// Copies share one document, so a value written into a cell is seen by every holder.
class Definition {
public:
    /// Raises `EDefinition` with the reader's complaint.
    static Definition Load(const QByteArray& xml);
    /// The definition embedded under that name, as "KdvByn".
    static Definition FromResource(const QString& name);

    DefinitionNode Root() const;
    QList<DefinitionNode> Rehberler() const { return Root().Children("BynRehber"); }
    QList<DefinitionNode> Sayfalar() const { return Root().Children("Sayfa"); }
    QList<DefinitionNode> EkAlanlar() const { return Root().Children("BynEkAlan"); }

private:
    std::shared_ptr<QDomDocument> document_;
};

/// The definition's names, as its attributes spell them.
namespace names {
inline const QStringList kObjTypes{"Txt",      "Lbl", "Grp", "Box", "BynTitle", "PageTitle", "TblTitle",
                                   "ColTitle", "Chb", "Rdo", "Fix", "Slc",      "RehBtn"};
enum ObjType { Txt, Lbl, Grp, Box, BynTitle, PageTitle, TblTitle, ColTitle, Chb, Rdo, Fix, Slc, RehBtn };
inline const QStringList kDataTypes{"Int", "Str", "Dbl", "DtTm", "StrRhb", "Year"};
/// By `TLogicalType`: fixed, from the books, typed on the page, chosen from the definition's list.
inline const QStringList kLogicalTypes{"Sabit", "Kovrel", "", "SelfRhb"};
/// The page's marks of the kind of period, monthly and quarterly, and their months.
inline const QStringList kPeriodMarks{"ChbAylik", "ChbUcAylik"};
inline const int kPeriodMonths[] = {1, 3};
inline const QStringList kMonthMarks{"ChbOca", "ChbSub", "ChbMar", "ChbNis", "ChbMay", "ChbHaz",
                                     "ChbTem", "ChbAgu", "ChbEyl", "ChbEki", "ChbKas", "ChbAra"};
/// What a stored value is: a parameter or a saved value of the declaration.
inline const QStringList kRecordKinds{"P", "S"};
} // namespace names

} // namespace tavelmor::pages
