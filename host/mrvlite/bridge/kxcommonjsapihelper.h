#pragma once

#include <QVector>

class KxWebViewJSContext;

namespace mrvlite {

class KxCommonJsApi;

/// A registry of live JS interfaces, in the order in which they were added. Each removes itself.
class KxCommonJsApiHelper
{
public:
    void addApi(KxCommonJsApi *api);
    void removeApi(KxCommonJsApi *api);

    int count() const;
    KxCommonJsApi *item(int index) const;

    /// Hands the call's "name" and "param" (as JSON text, unless it is a text) to the sender's
    /// onBoardcastCustomMessage.
    void boardcastCustomMessage(KxCommonJsApi *sender, const KxWebViewJSContext &context) const;

private:
    QVector<KxCommonJsApi *> m_apis;
};

} // namespace mrvlite
