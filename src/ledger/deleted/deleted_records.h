#pragma once

// The log of deleted documents: which programs keep them, what each kept, and the columns its list shows. The writers
// are elsewhere; journal vouchers are logged by ledger/posting/deleted_vouchers.h.

#include "platform/table/table_model.h"
#include "platform/variant.h"

#include <QDateTime>
#include <QHash>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace tavelmor {

class TSilinenKayitList;

/// One kept document, as its row of SILINENKAYITLAR describes it.
class TSilinenKayit {
public:
    using Event = std::function<void()>;

    explicit TSilinenKayit(TSilinenKayitList& owner) : owner_(owner) {}

    int Inckeyno = 0;
    QString SilenKullanici;
    QDateTime SilinmeTarihi;
    std::array<QString, 6> KEY;
    std::array<QString, 6> INFOCOLUMN;
    Event OnSecimChanged;
    Event OnDeleted;

    bool Secim() const { return secim_; }
    /// Marks it as the one chosen of its list, or clears the list's choice whichever record held it.
    void SetSecim(bool chosen);
    /// Without a word to anyone.
    void ClearSecim() { secim_ = false; }
    /// Of the property with that name, in any case, as text; empty for a name that is none.
    QString GetPropValue(const QString& name) const;
    /// Removes its row from the log and itself from its list, which frees it. Nothing for a record never stored.
    void DeleteSilinenKayit();

private:
    TSilinenKayitList& owner_;
    bool secim_ = false;
};

/// The records of one program; at most one of them is chosen.
class TSilinenKayitList {
public:
    TSilinenKayit& Add();
    TSilinenKayit* GetSelected() const { return selected_; }
    /// Clears the mark of the one chosen so far, silently, and makes `record` (or none) the chosen one.
    void UpdateSelected(TSilinenKayit* record);
    /// The first whose properties have these values (surrounding blanks of the values ignored, case counting), and,
    /// unless `deleted` is null, that was deleted within a second of it. None for no keys.
    TSilinenKayit* GetSilinenKayit(const QList<std::pair<QString, QString>>& keys, const QDateTime& deleted) const;
    void Remove(TSilinenKayit& record);

    std::vector<std::unique_ptr<TSilinenKayit>> Items;

private:
    TSilinenKayit* selected_ = nullptr;
};

/// How a list shows one property of the records.
struct TSilinenBelgeColumnInfo {
    QString Name;
    bool Visible = true;
    QString DisplayText;
    CellType ColumnType = CellType::Auto;
    int Width = 100;
    /// -1 keeps the grid's own order.
    int VisibleIndex = -1;
};

class TSilinenBelgeColumnInfoList {
public:
    void Add(TSilinenBelgeColumnInfo info);
    /// By name, in any case; null when there is none.
    TSilinenBelgeColumnInfo* GetSilinenBelgeColumnInfo(const QString& name);
    const std::vector<std::unique_ptr<TSilinenBelgeColumnInfo>>& Items() const { return items_; }

private:
    std::vector<std::unique_ptr<TSilinenBelgeColumnInfo>> items_;
    QHash<QString, TSilinenBelgeColumnInfo*> byName_;
};

/// The description of a property of `TSilinenKayit` as the lists show it by default.
struct DeletedRecordProperty {
    QString name;
    int order;
    Message caption;
    bool hidden;
    bool editable;
    CellType type;
    int width;
};
const std::vector<DeletedRecordProperty>& DeletedRecordProperties();

/// A program whose deletions are kept, with its settings.
class TSilinenBelgeDesteklenenBelge {
public:
    virtual ~TSilinenBelgeDesteklenenBelge() = default;

    int ModulNo = 0;
    QString ModulAdi;
    int ProgramNo = 0;
    QString ProgramAdi;

    bool Aktif() const { return aktif_; }
    int GunLimiti() const { return gunLimiti_; }
    bool EskiKayitlarSilinsin() const { return eskiKayitlarSilinsin_; }
    void SetAktif(bool on);
    void SetGunLimiti(int days);
    void SetEskiKayitlarSilinsin(bool on);
    /// Whether any of the three was written since loading.
    bool Edited() const { return edited_; }
    /// Stores the three settings, adding the program's row when it has none.
    void SaveToDB() const;

private:
    friend class TSilinenBelgeDesteklenenBelgeList;
    bool aktif_ = false;
    int gunLimiti_ = 0;
    bool eskiKayitlarSilinsin_ = false;
    bool edited_ = false;
};

/// The same, with the columns of its list and the records it kept.
class TSilinenBelgeDesteklenenProgram : public TSilinenBelgeDesteklenenBelge {
public:
    TSilinenBelgeColumnInfoList ColumnInfoList;
    TSilinenKayitList SilinenKayitList;
};

class TSilinenBelgeDesteklenenBelgeList {
public:
    /// The active programs of the module, or of every module for a negative one, in the order of the table.
    template <class Item = TSilinenBelgeDesteklenenProgram>
    void Load(int module)
    {
        Load(module, [] { return std::make_unique<Item>(); });
    }
    /// By "12#4"; null when it is not registered.
    TSilinenBelgeDesteklenenBelge* GetDesteklenenProgram(int module, int program) const;
    void Delete(int index);

    std::vector<std::unique_ptr<TSilinenBelgeDesteklenenBelge>> Items;

private:
    void Load(int module, const std::function<std::unique_ptr<TSilinenBelgeDesteklenenBelge>()>& make);
    QHash<QString, TSilinenBelgeDesteklenenBelge*> byKey_;
};

/// What the list of one module's deleted documents works on.
class TSilinenBelgelerEngine {
public:
    /// Loads the module's active programs.
    explicit TSilinenBelgelerEngine(int module);

    /// Removes the module's records that are older than their program keeps them, where it asks for that.
    void DeleteOldSilinenKayitlar() const;
    /// Loads the records that are listed. Each program's columns must be described by then: a text column described as
    /// a date is shown in the display's form.
    void PrepareSilinenKayitlar();

    TSilinenBelgeDesteklenenProgram* Program(int index) const;
    int ProgramCount() const { return static_cast<int>(ProgramList.Items.size()); }

    TSilinenBelgeDesteklenenBelgeList ProgramList;
    TSilinenKayit::Event OnSecimChanged;
    TSilinenKayit::Event OnSilinenKayitDeleted;

private:
    int module_;
};

} // namespace tavelmor
