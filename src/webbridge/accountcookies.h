#pragma once

#include <QString>

class KxWebViewContainer;

/// Gives the container's browser the signed-in user's cookies for that service's domain. Does
/// nothing without a container, or while nobody is signed in.
void addCookies(KxWebViewContainer *container, const QString &serviceKey);
