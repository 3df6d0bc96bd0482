#pragma once

#include <QEvent>

/// Posted to a page that has opened its successor and is to close.
class KCommonEvent : public QEvent
{
public:
    static constexpr auto kType = QEvent::Type(33070);

    KCommonEvent()
        : QEvent(kType)
    {}
};
