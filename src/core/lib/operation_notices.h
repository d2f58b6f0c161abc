#pragma once

#include <QString>
#include <QStringList>

namespace tavelmor {

/// What users can ask to be told about.
enum class NoticeOperation { BookPrinted = 6, VoucherCancelled = 10 };

/// The category of this module's notifications.
inline constexpr int kAccountingNoticeCategory = 204;

struct NoticeRecipients {
    QStringList mail;
    QStringList copy;
    QStringList sms;
};

/// The suite's messaging. Users register there, so while nobody supplies it there is nobody to tell.
struct OperationNotices {
    static constexpr const char* kServiceName = "İşlem bildirimleri";
    virtual ~OperationNotices() = default;

    virtual NoticeRecipients GetIslemAlicilari(NoticeOperation operation) = 0;
    virtual void SendMail(const NoticeRecipients& recipients, const QString& subject, const QString& html) = 0;
    virtual void SMSGonder(const QStringList& recipients, const QString& text, const QStringList& arguments) = 0;
    virtual void SendIslemNotification(const QString& title, const QString& text, NoticeOperation operation,
                                       int category, bool silent) = 0;
};

} // namespace tavelmor
