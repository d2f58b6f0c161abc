#pragma once

#include "platform/messages.h"

#include <QStringList>

#include <optional>

namespace tavelmor {

class TBasisKovForm;
struct EKovDataBaseError;

enum class Severity { Information, Warning, Error };

struct ListedMessage {
    int code1 = 0;
    int code2 = 0;
    Severity severity = Severity::Information;
    QString text;
};

/// Collects the messages of a longer operation. Information alone is never shown: the first warning or error opens a
/// dialog that pages through them all.
class THataForm {
public:
    /// With `onlyList` there is no dialog, and the caller takes the texts. Nor is there one while `owner` imports.
    explicit THataForm(TBasisKovForm* owner = nullptr, bool onlyList = false);

    /// Keeps the first 200 characters. With `show`, `Kontrol` follows.
    void Ekle(bool show, int code1, const Caption& text, Severity severity, int code2 = 0);
    /// Adds the text that fits the outcome, and returns `ok`.
    bool EkleOK(bool ok, const Caption& success, const Caption& failure);
    /// The same for a failure in the database, whose own message comes first; its statement goes to the trace, not
    /// to the list. Returns false.
    bool EkleOK(const EKovDataBaseError& error, const Caption& failure = {});
    /// Whether there is a warning or an error; it is shown then. Otherwise the list is emptied.
    bool Kontrol();

    const QList<ListedMessage>& Hatalar() const;
    /// In list-only mode: a line for each message, or each of that severity. Empties the list.
    QStringList HatalariGetir(std::optional<Severity> severity = {});
    /// The warnings and errors, a line each. Empties the list.
    QString HataMesajiGetir();

private:
    TBasisKovForm* owner_;
    bool onlyList_;
    QList<ListedMessage> messages_;
};

} // namespace tavelmor
