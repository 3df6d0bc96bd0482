#include "kbexilcommonjsapi.h"

#include "common/companions.h"
#include "common/kbexilutils.h"
#include "common/replies.h"
#include "mrvlite/util/jsonhelper.h"
#include "mrvlite/util/kxloggerlite.h"
#include "orx/settings.h"
#include "pagevalues.h"
#include "tolmar/files.h"

namespace {

constexpr char kPreviewIdKey[] = "previewIdVisible";

/// The object whose dynamic properties all pages share, or null.
QObject *commonProperties()
{
    IKBexilCoreLite *core = getBexilCoreLite();
    return core ? core->shellThemeStyleHelper() : nullptr;
}

/// The call's place in the plug-in settings; empty unless "plugin" and "key" are one element each.
/// A deeper key would reach the settings by which the add-on chooses what it reads, such as the
/// package editor's debugging source.
QString pluginSettingsKey(const KxWebViewJSContext &context)
{
    const QString plugin = context.getValue("plugin").toString().toLower();
    const QString key = context.getValue("key").toString();
    const bool isOneElementEach =
        tolmar::isSinglePathElement(plugin) && tolmar::isSinglePathElement(key);
    return isOneElementEach ? plugin + '/' + key : QString();
}

} // namespace

void KBexilCommonJsApi::getConfig(KxWebViewJSContext &context)
{
    // No key is configured, so the answer is always the default.
    const QString value = context.getValue("defaultValue").toString().toLower();
    const bool isAnswered = !context.getValue("key").toString().isEmpty() && !value.isEmpty();
    QVariantMap answer = successReply(isAnswered);
    if (isAnswered)
        answer.insert("value", value);
    setResult(context, answer);
}

void KBexilCommonJsApi::getCommonProperty(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    if (const QObject *properties = commonProperties(); properties && !args.isEmpty())
        setResult(context, properties->property(args.value("key").toString().toUtf8()));
}

void KBexilCommonJsApi::setCommonProperty(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    if (QObject *properties = commonProperties(); properties && !args.isEmpty())
        properties->setProperty(args.value("key").toString().toUtf8(), args.value("value"));
}

void KBexilCommonJsApi::getPluginRegeditValue(KxWebViewJSContext &context)
{
    const QString key = pluginSettingsKey(context);
    if (key.isEmpty())
        return setResult(context, callStatusReply(false));
    QVariantMap answer = callStatusReply(true);
    answer.insert("value", orx::KPluginsSettings().value(key).toString());
    setResult(context, answer);
}

void KBexilCommonJsApi::setPluginRegeditValue(KxWebViewJSContext &context)
{
    const QString key = pluginSettingsKey(context);
    const QString value = context.getValue("value").toString().toLower();
    orx::KPluginsSettings settings;
    const bool saved = !key.isEmpty() && pagevalues::store(settings, key, value);
    setResult(context, callStatusReply(saved));
}

void KBexilCommonJsApi::getPreviewIdVisible(KxWebViewJSContext &context)
{
    const QString value = KBexilUtils::getCommonIniValue(getModuleName(), kPreviewIdKey, true);
    setResult(context, QVariantMap{{"visible", value == "1"}});
}

void KBexilCommonJsApi::setPreviewIdVisible(KxWebViewJSContext &context)
{
    const bool visible = context.getValue("visible").toBool();
    if (KBexilUtils::setCommonIniValue(getModuleName(), kPreviewIdKey, flagText(visible), true))
        setResult(context, QVariantMap{{"status", "ok"}});
    else
        setResult(context, callStatusReply(false));
}

void KBexilCommonJsApi::isSupportPreviewIdChange(KxWebViewJSContext &context)
{
    setResult(context, QVariantMap{{"res", true}});
}

void KBexilCommonJsApi::localStorageBatchGet(KxWebViewJSContext &context)
{
    QStringList keys;
    QStringList values;
    QStringList stamps;
    if (const QString batch = context.getValue("key").toString(); !batch.isEmpty())
        localStorage()->webStorageBatchGet(batch, keys, values, stamps);

    QJsonArray entries;
    for (int i = 0; i < keys.size(); ++i)
        entries.append(QJsonObject{{"key", keys[i]}, {"value", values[i]}, {"stamp", stamps[i]}});
    setResult(context, JsonHelper::convertQJsonToString(entries));
}

void KBexilCommonJsApi::localStorageBatchDelete(KxWebViewJSContext &context)
{
    if (const QString batch = context.getValue("key").toString(); !batch.isEmpty())
        localStorage()->webStorageBatchDel(batch);
}

void KBexilCommonJsApi::isHitABTest(KxWebViewJSContext &context)
{
    setResult(context, QVariantMap{{"devabtest", KBexilUtils::isHitABBucket(false)}});
}

void KBexilCommonJsApi::getMatchParams(KxWebViewJSContext &context)
{
    setResult(context, errorReply("not support."));
}

void KBexilCommonJsApi::getZdqCombConfig(KxWebViewJSContext &context)
{
    const QVariantMap args = parseContextArgs(context);
    if (args.isEmpty())
        return;
    bool isNumber = false;
    const int id = args.value("moduleGroupId").toInt(&isNumber);
    if (!isNumber)
        return warnResult(context, "moduleGroupId is not valid");
    IKBexilCoreLite *core = getBexilCoreLite();
    if (!core)
        return warnResult(context, "bexilCoreLite is not valid");
    if (!core->isCombinedConfigReady())
        return warnResult(context, "bexilCoreLite zdq init is not finished");

    setResult(context, core->combinedConfig(id).toVariantMap());
    if (args.value("addWatch").toBool() && !m_watchedModuleGroupIds.contains(id)) {
        m_watchedModuleGroupIds.append(id);
        core->watchModuleGroup(id, this, SLOT(onZdqCombConfigNotify(qint64, qint64)));
    }
}

void KBexilCommonJsApi::onZdqCombConfigNotify(qint64 /*revision*/, qint64 moduleGroupId)
{
    if (!m_watchedModuleGroupIds.contains(moduleGroupId))
        return;
    const IKBexilCoreLite *core = getBexilCoreLite();
    if (!core || !core->isCombinedConfigReady())
        return;
    const QJsonObject config = core->combinedConfig(moduleGroupId);
    if (config.isEmpty())
        return;
    const QJsonObject param{{"params", config}, {"moduleId", moduleGroupId}};
    const QJsonObject message{{"action", "onZdqCombConfigNotify"}, {"param", param}};
    callbackToJSRaw(m_pushHandlerName, JsonHelper::convertQJsonToString(message));
}

void KBexilCommonJsApi::warnResult(KxWebViewJSContext &context, const QString &message)
{
    KxLoggerLite::writeWarning(kLogTag, message);
    setResult(context, QVariantMap{{"msg", message}});
}
