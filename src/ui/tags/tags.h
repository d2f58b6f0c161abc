#pragma once

#include "ui/forms/base_form.h"

#include <optional>
#include <vector>

namespace tavelmor {

enum TKovrelTagType { nttData, nttMenu };

/// One use of a tag: on a record of a program, or on its menu entry.
struct TKovrelTagDetailItem {
    /// For `nttData` only.
    void PrepareData(const QStringList& keyValues, const QList<TagTableView>& tableViews);
    /// For `nttMenu` only.
    void PrepareData(const QString& menuCaption);
    bool SamePlace(const TKovrelTagDetailItem& other) const;

    int ModulNo = -1;
    int ProgramNo = -1;
    TKovrelTagType TagType = nttData;
    QString TaggedData = {};
    /// {"DisplayText":"..."}. It is part of the use's key, so its spelling never varies.
    QString ParamVal = {};
    QList<TagTableView> TableViewList = {};
    /// 0 until it is stored.
    int Inckeyno = 0;
};

/// Numbers of -1, and empty texts, do not restrict.
struct TagFilter {
    int module = -1;
    int program = -1;
    std::optional<TKovrelTagType> type = {};
    QString tag = {};
    QString taggedData = {};
    QString paramValue = {};
};

struct TKovrelTag {
    static std::optional<TKovrelTag> GetTag(const QString& text, int module = -1, int program = -1);
    /// In the order of their texts, each with its uses that pass the filter.
    static std::vector<TKovrelTag> GetTags(const TagFilter& filter);
    /// Removes a use, and the tag with its last one.
    static void DeleteTagTra(int use);

    /// Stores the tag and its uses, all or nothing; what is there already is not doubled.
    void SaveOrUpdate();
    /// With all its uses.
    void Delete() const;

    QString TagValue;
    std::vector<TKovrelTagDetailItem> Items = {};
    int TagId = -1;
};

/// Opens the tag wizard for the window's current record, or for its menu entry.
void ShowTagEditor(TBasisKovForm& window, TKovrelTagType type);

} // namespace tavelmor
