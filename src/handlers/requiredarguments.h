#pragma once

#include <initializer_list>

class KxWebViewJSContext;

struct RequiredArgument
{
    const char *key;
    const char *error;
};

inline constexpr RequiredArgument kRequiredAppId{"appId", "appId can not be empty."};

/// Whether each argument is a text that is not empty. If not, the call has been answered with the
/// error reply of the first that is missing.
bool requireArguments(KxWebViewJSContext &context,
                      std::initializer_list<RequiredArgument> arguments);
