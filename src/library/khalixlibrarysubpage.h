#pragma once

#include "kbexilcommonhalixsubpage.h"

#include <QVariantMap>

/// The tab of a library page. It offers only the desktop shortcut, and stays open when the user
/// dismisses that offer without choosing.
class KHalixLibrarySubpage : public KBexilCommonHalixSubpage
{
    Q_OBJECT

public:
    KHalixLibrarySubpage(KHalixSubPages *subPages, KHalixBrowserWidgetBase *browser,
                         const QString &appId, const QString &displayName);

    void showResultToast(QWidget *anchor, bool success, int delayMs, const QPoint &offset) override;

public slots:
    /// What every event of the sub-page carries from now on. The host invokes this by name.
    void onSetRecordBaseData(const QVariantMap &data) { m_recordBaseData = data; }

protected:
    bool tryShowShortcutPrompt() override;
    bool promptDesktopShortcut() override;
    std::optional<PromptAnswer> execDesktopShortcutDialog() override;
    QString timestampKey() const override { return "timestamp_bexillibrary"; }
    QString hintKey() const override { return "ignoreHint_bexillibrary"; }

private:
    bool canAddDesktopShortcut() const;
    void reportEvent(const QString &name, const QString &elementName, const QString &elementType,
                     const QVariantMap &extra) const;

    QVariantMap m_recordBaseData;
};
