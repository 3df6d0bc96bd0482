#include "khalixbexilapi.h"

#include "common/moduleidentity.h"
#include "common/pagefolders.h"
#include "common/replies.h"
#include "folders.h"
#include "orx/deployment.h"
#include "pagesettings.h"

#include <QClipboard>
#include <QGuiApplication>

void KHalixBexilAPI::copyToClipboard(KxWebViewJSContext &context)
{
    const QString text = parseContextArgs(context).value("data").toString();
    QClipboard *clipboard = QGuiApplication::clipboard();
    const bool canCopy = clipboard && !text.isEmpty();
    if (canCopy)
        clipboard->setText(text);
    setResult(context, canCopy ? "success" : "fail");
}

void KHalixBexilAPI::getAppInfo(KxWebViewJSContext &context)
{
    setResult(context, KxCommonJsApi::getAppInfo());
}

void KHalixBexilAPI::getCustomInfo(KxWebViewJSContext &context)
{
    const QString key = orx::deployment::key(orx::deployment::Key::IconKey);
    setResult(context, QVariantMap{{"icon_aes_key", key}});
}

void KHalixBexilAPI::writeLogInfo(KxWebViewJSContext &context)
{
    const QString text = parseContextArgs(context).value("info").toString();
    if (!text.isEmpty())
        writePageLogLine(GetSelfModuleName(), text, false);
}

void KHalixBexilAPI::getRegeditValue(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    QVariantMap answer = successReply(!args.isEmpty());
    if (!args.isEmpty()) {
        answer.insert("value", getPageSetting(args.value("key").toString(),
                                              args.value("defaultValue").toString()));
    }
    setResult(context, answer);
}

void KHalixBexilAPI::setRegeditValue(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    const bool stored =
        setPageSetting(args.value("key").toString(), args.value("value").toString());
    setResult(context, successReply(stored));
}

void KHalixBexilAPI::getTemplateDownDir(KxWebViewJSContext &context)
{
    const QString folder = TemplateDownDir::path(pagefolders::kStoreFolderPrefix);
    setResult(context, {{"path", QString(folder).replace("\\\\", "\\")},
                        {"size", QString::number(getDiskFreeSpace(folder))}});
}

void KHalixBexilAPI::getDefaultTemplateDownDir(KxWebViewJSContext &context)
{
    setResult(context, TemplateDownDir::defaultDir().path());
}

void KHalixBexilAPI::setTemplateDownDir(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    const FolderChange change = args.isEmpty()
                                    ? FolderChange::NoArguments
                                    : TemplateDownDir::change(args.value("path").toString(),
                                                              pagefolders::kStoreFolderPrefix);
    setResult(context, int(change));
}
