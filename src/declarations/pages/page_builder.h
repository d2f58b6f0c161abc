#pragma once

#include "declarations/pages/definition.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace tavelmor {
class DomPage;
}

namespace tavelmor::pages {

/// The kinds of page, by the root's `type`: "kdv", "muh", "kdv2", "ggecici", "poset", "damga", "turizm".
enum TBeyannameTip { BynKdv, BynMuhtasar, BynKdv2, GGecici, BynPoset, BynDamga, BynTurizm };

/// What a kind of page looks like: the style sheet's classes of its inputs and body, and the colour of the field in
/// work.
struct PageStyle {
    const char* type;
    const char* textInput;
    const char* numberInput;
    const char* disabledInput;
    const char* body;
    const char* highlight;
};
const PageStyle& StyleOf(TBeyannameTip kind);

/// A field of the page: its id as the definition writes it, and its cell.
struct PageField {
    QString id;
    DefinitionNode col;
};

/// Turns a definition into the HTML of its page, and keeps beside it what the window asks later: each input field's
/// cell by its id in any case, the computed fields in their order, the pick lists and the annexes by id. The page
/// reaches its window only through commands (`DomBridge::kCommandScript`): "ObjName=" and the field when one is
/// left, "ClearFrm=" when one is entered, "RehberCall=" for an account's pick list, "SelfRhbCall=" with the fields,
/// "-" and a list of the definition, and an annex's link "%EkAlan%" and its id.
class TBeyanObj {
public:
    /// Raises `EDefinition` with what the definition lacks.
    TBeyanObj(const Definition& definition, bool isParameterHtml);

    const QString& Html() const { return html_; }
    TBeyannameTip BeyannameTip() const { return kind_; }
    const PageStyle& Style() const { return StyleOf(kind_); }
    const QString& BeyanSegment() const { return segment_; }
    void SetBeyanSegment(const QString& key) { segment_ = key; }
    const Definition& Document() const { return definition_; }

    /// The input fields, in the order of their ids in any case.
    QList<PageField> Fields() const { return cache_.values(); }
    /// The cell of the input field with that id in any case; null when there is none.
    DefinitionNode GetColNode(const QString& id) const;
    const QStringList& ExpressionStrList() const { return expressions_; }
    /// The pick list or the annex of that id, null when there is none.
    DefinitionNode Rehber(const QString& id) const;
    DefinitionNode EkAlan(const QString& id) const;
    const QList<PageField>& BynEkAlanList() const { return annexes_; }
    /// The command that the pick-list button beside the field sends, which fills it: F2 in the field sends it too.
    /// Empty for a field without one.
    QString ListCommand(const QString& id) const { return listCommands_.value(id.toLower()); }

    static TLogicalType GetLogicalType(const DefinitionNode& col);
    /// The page that holds the cell, from 1.
    static int PageOf(const DefinitionNode& col);

    /// Works out each computed field from what the page holds, in their order, and writes its amount: one that
    /// refers to a later computed field sees its value before this pass. Raises with the first that fails; those
    /// before it keep their new values.
    void ExpressionControl(DomPage& page) const;
    /// The expression with each "{id}" replaced by that field's value as a number, or its text for a list or a
    /// check box, and 0 for an empty one.
    static QString PrepareExpression(QString expression, const DomPage& page);
    /// The amount of an expression, 0 for a negative one.
    static Decimal EvalExpression(const QString& script);

private:
    QString CreateHtml();
    QString GetHtmlHeader() const;
    QString GetColHtml(const DefinitionNode& col);
    QString GetClassAttr(int objType, const DefinitionNode* col) const;
    QString TextInput(const DefinitionNode& col);
    QString DropDown(const DefinitionNode& col);
    QString CreateEkTable();
    bool ParamDisabled(const DefinitionNode& col) const;
    void Cache(const DefinitionNode& col, bool* hasExpression);

    Definition definition_;
    bool paramHtml_;
    TBeyannameTip kind_ = BynKdv;
    QString segment_;
    QString html_;
    QMap<QString, PageField> cache_;
    QStringList expressions_;
    QList<PageField> rehberler_;
    QList<PageField> annexes_;
    /// By the id in lower case of each field that a pick-list button fills.
    QMap<QString, QString> listCommands_;
};

} // namespace tavelmor::pages
