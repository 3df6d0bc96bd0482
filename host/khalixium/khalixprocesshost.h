#pragma once

#include "khalixpluginwidget.h"

#include <QMap>

#include <memory>

class KHalixServicesCobClient;

/// Stands for the processes of the suite's editors, and owns the clients of their services. Calls
/// go through the Thrift protocol, unless "services/direct" is set in the configuration centre.
class KHalixProcessHost : public QObject
{
public:
    /// Empty for a type that is no editor's.
    std::shared_ptr<KHalixServicesCobClient> cobClient(KHalixPluginWidget::WidgetType type);

private:
    QMap<KHalixPluginWidget::WidgetType, std::shared_ptr<KHalixServicesCobClient>> m_clients;
};
