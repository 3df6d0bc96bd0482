#pragma once

#include "common/desktopshortcut.h"
#include "khalixium/khalixbrowsersubpage.h"
#include "mrvlite/ui/klitecontentdlg.h"
#include "mrvlite/util/kbxinfoc.h"

#include <optional>

/// The tab of one of the store's web applications. When it is closed, it offers once in a while to
/// pin the application to quick access and to put a shortcut on the desktop.
class KBexilCommonHalixSubpage : public KHalixBrowserSubPage
{
    Q_OBJECT

public:
    /// An empty display name means the app's own. The picture is for the quick-access dialog.
    KBexilCommonHalixSubpage(KHalixSubPages *subPages, KHalixBrowserWidgetBase *browser,
                             const QString &appId, QString displayName, QString picturePath);

    /// Ignores a record without a name, arguments or an existing icon.
    void setShortcutInfo(const DesktopShortcutInfo &info);

    bool isAllowQuickAccessAndShortCut() const { return m_allowsPrompts; }
    void setAllowQuickAccessAndShortCut(bool allow) { m_allowsPrompts = allow; }

    /// Creates the desktop shortcut too, but answers only for quick access.
    bool addShortcuts(bool toQuickAccess, bool noMoreReminders);
    virtual void showResultToast(QWidget *anchor, bool success, int delayMs, const QPoint &offset);

protected:
    struct PromptAnswer
    {
        KLiteContentDlg::Result result;
        bool noMoreReminders;

        bool isAccepted() const { return result == KLiteContentDlg::LeftButtonClicked; }
    };

    void queryCloseEvent(QCloseEvent *event) override;

    // Each of these three answers whether the close is to be held.
    virtual bool tryShowShortcutPrompt();
    virtual bool promptDesktopShortcut();
    virtual bool promptQuickAccess();

    // No answer means that the sub-page was destroyed while the dialog was open.
    virtual std::optional<PromptAnswer> execDesktopShortcutDialog();
    virtual std::optional<PromptAnswer> execQuickAccessDialog();
    /// Adds the check box, runs the dialog and deletes it.
    std::optional<PromptAnswer> execPrompt(KLiteContentDlg *dialog);

    virtual QString timestampKey() const { return "timestamp"; }
    virtual QString hintKey() const { return "hint"; }
    bool isPromptDue() const;
    /// Stores the time of a declined prompt, and the wish for no more reminders.
    void saveAnswer(const PromptAnswer &answer) const;

    bool hasUsableShortcutInfo() const;
    QString shortcutArguments() const { return m_shortcut.arguments; }
    /// The arguments of the desktop's shortcut of the record's name, if there is one.
    std::optional<QString> existingShortcutArguments() const;
    bool createDesktopShortcut() const;

    QWidget *mainWindow();

private:
    void loadAppInfo(const QString &appId);
    bool isOnDesktop() const;

    QString settingsKey(const QString &name) const;
    bool readNoMoreReminders() const;
    QDateTime readLastPromptTime() const;
    void saveNoMoreReminders() const;
    void saveLastPromptTime() const;

    void reportDisplay() const;
    void reportAccepted(bool noMoreReminders, bool isOnDesktop, KEventParams params) const;
    void reportDeclined(bool noMoreReminders) const;
    void report(const QString &event, const QString &element, KEventParams params) const;

    /// Empty unless the host has loaded the app.
    QString m_appId;
    QString m_appIdAlias;
    QString m_displayName;
    QString m_picturePath;
    /// Ends each settings key.
    QString m_shortcutGroup;
    int m_promptIntervalDays = 7;
    /// The desktop is offered for an app that is in quick access already.
    bool m_offersDesktopToo = false;
    bool m_allowsPrompts = true;
    DesktopShortcutInfo m_shortcut;
};

/// The quick-access prompt. Its left button adds the shortcuts, and leaves the dialog open when
/// that fails.
class KBexilHalixSubpageDlg : public KLiteContentDlg
{
    Q_OBJECT

public:
    KBexilHalixSubpageDlg(KBexilCommonHalixSubpage *subPage, QWidget *parent);

    /// Does nothing when there is no such file.
    void setPicture(const QString &path);

protected slots:
    void onLeftButtonClicked() override;

private:
    QPointer<KBexilCommonHalixSubpage> m_subPage;
};
