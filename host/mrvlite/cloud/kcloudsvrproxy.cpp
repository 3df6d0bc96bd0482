#include "kcloudsvrproxy.h"

#include "cloudfolderservice.h"
#include "idl/CloudService.h"
#include "mrvlite/app/kaccount.h"
#include "mrvlite/util/kxloggerlite.h"
#include "thriftbuffer.h"

#include <QPointer>
#include <QThreadPool>

using namespace qlx::sorn;

namespace {

struct Answer
{
    bool ok;
    std::shared_ptr<void> result;
};

struct Method
{
    const char *name;
    const char *argumentType;
    const char *resultType;
    std::string (*writeCall)(const void *argument);
    Answer (*exchange)(const KCloudSvrProxy::Transport &transport, const std::string &call);
};

template<typename Argument, auto send>
std::string writeCall(const void *argument)
{
    const ThriftBuffer buffer;
    CloudServiceClient client(buffer.protocol());
    (client.*send)(*static_cast<const Argument *>(argument));
    return buffer.bytes();
}

template<typename Result, auto receive>
Answer exchange(const KCloudSvrProxy::Transport &transport, const std::string &call)
{
    try {
        CloudServiceClient client(ThriftBuffer(transport(call)).protocol());
        auto result = std::make_shared<Result>();
        (client.*receive)(*result);
        return {true, result};
    } catch (const std::exception &error) {
        KxLoggerLite::writeWarning("KCloudSvrProxy", QString("call failed: ") + error.what());
        return {false, std::make_shared<Result>()};
    }
}

constexpr Method kMethods[] = {
    {"getGroupInfoList", "std::string", "qlx::sorn::GetGroupInfoListResult",
     writeCall<std::string, &CloudServiceClient::send_getGroupInfoList>,
     exchange<GetGroupInfoListResult, &CloudServiceClient::recv_getGroupInfoList>},
    {"getInfoList", "GetInfoListArg", "qlx::sorn::GetInfoListResult",
     writeCall<GetInfoListArg, &CloudServiceClient::send_getInfoList>,
     exchange<GetInfoListResult, &CloudServiceClient::recv_getInfoList>},
};

const Method *findMethod(const QString &name, const char *argumentType)
{
    for (const Method &method : kMethods) {
        if (name == method.name && qstrcmp(argumentType, method.argumentType) == 0)
            return &method;
    }
    return nullptr;
}

/// Where an answer goes.
struct Recipient
{
    QPointer<QObject> receiver;
    QByteArray slotName;
    QString requestId;
};

void deliver(const Recipient &recipient, const Method &method, const Answer &answer)
{
    if (!recipient.receiver)
        return;
    QMetaObject::invokeMethod(recipient.receiver, recipient.slotName, Qt::DirectConnection,
                              Q_ARG(bool, answer.ok), Q_ARG(QString, recipient.requestId),
                              QGenericArgument(method.resultType, answer.result.get()));
}

} // namespace

KCloudSvrProxy::KCloudSvrProxy()
    : m_transport(serveCloudFolder)
{
    if (const KAccount *account = KAccount::instance()) {
        connect(account, &KAccount::changed, this,
                [this, account] { emit userInfoChange(account->userId().isEmpty() ? 0 : 1); });
    }
}

QString KCloudSvrProxy::callAsync(const QString &method, const KCloudArgPackage &package,
                                  QObject *receiver, const QString &slotName)
{
    const Method *known = findMethod(method, package.typeName);
    if (!known)
        return {};
    const Recipient recipient{receiver, slotName.toUtf8(), QString::number(++m_lastRequest)};
    const std::string call = known->writeCall(package.argument);

    // The application waits for the pool before it deletes this object.
    QThreadPool::globalInstance()->start([this, known, recipient, call, transport = m_transport] {
        const Answer answer = known->exchange(transport, call);
        QMetaObject::invokeMethod(
            this, [recipient, known, answer] { deliver(recipient, *known, answer); },
            Qt::QueuedConnection);
    });
    return recipient.requestId;
}
